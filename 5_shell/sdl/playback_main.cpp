#include "5_shell/sdl/playback_main.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "1_platform/printable_text.h"
#include "1_platform/sdl/png_decoder.h"
#include "1_platform/sdl/x11_window.h"
#include "5_shell/main_form.h"
#include "5_shell/scenario/recorded_end.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_runner.h"
#include "5_shell/sdl/menu_bar.h"
#include "5_shell/sdl/menu_bar_painter.h"
#include "5_shell/sdl/sdl_event_source.h"
#include "5_shell/sdl/sdl_presenter.h"
#include "5_shell/sdl/timedemo_watch.h"

namespace {
constexpr int kEscape = 27;  // the quit key's virtual-key code

// Keeps the window alive while the loop runs, holds each of the loop's
// waits back until its recorded moment when paced, and ends the run on the
// quit key or a close.
class PlaybackWindow : public ScenarioWindow {
 public:
  PlaybackWindow(const PlaybackScreen& screen, bool paced) : screen_(screen), paced_(paced) {
    screen_.events.onClose = [this] { quit_ = true; };
  }
  ~PlaybackWindow() override { screen_.events.onClose = nullptr; }

  bool Pump() override {
    screen_.events.PumpEvents();
    return !QuitAsked();
  }

  bool WaitUntil(uint32_t moment) override {
    if (!started_) {
      started_ = true;
      start_ = SDL_GetTicks() - moment;
    }
    while (paced_ && !QuitAsked()) {
      const auto due = static_cast<int32_t>(start_ + moment - SDL_GetTicks());
      if (due <= 0) break;
#if defined(__EMSCRIPTEN__)
      // The page runs on while the recording waits for its moment.
      emscripten_sleep(static_cast<unsigned>(due));
      screen_.events.PumpEvents();
#else
      screen_.events.WaitEvents(due);
#endif
    }
    return !QuitAsked();
  }

 private:
  bool QuitAsked() {
    if (quit_) return true;
    uint8_t keys[256] = {};
    screen_.keyboard.ReadKeys(keys);
    quit_ = (keys[kEscape] & 0x80) != 0;
    return quit_;
  }

  const PlaybackScreen& screen_;
  bool paced_;
  bool started_ = false;
  bool quit_ = false;
  uint32_t start_ = 0;
};
}  // namespace

int RunPlayback(const GameOptions& options, const PlaybackScreen& screen) {
  const bool paced = !options.play.empty();
  const std::string& path = paced ? options.play : options.timedemo;
  Scenario scenario;
  try {
    scenario = LoadScenario(path);
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  const RecordingWholeness whole = CheckRecordingWhole(scenario, options.partial);
  if (!whole.note.empty()) std::fprintf(stderr, "%s\n", whole.note.c_str());
  if (whole.endsEarly) return 1;

  PlaybackWindow window(screen, paced);
  TimedemoWatch watch(screen.presenter, screen.window);
  std::unique_ptr<MenuBar> bar;
  ScenarioParts parts;
  parts.screen = paced ? static_cast<Presenter*>(&screen.presenter) : &watch;
  parts.text = &screen.overlay;
  parts.decoder = DecodePng;
  parts.audio = &screen.audio;
  parts.window = &window;
  parts.writePng = [](const Surface16&, const std::string&) { return std::string(); };
  parts.formReady = [&](TForm1& form) {
    form.DXSound1.SoundMixer().SetVolume(screen.volume);
    // The menu bar shows what it shows in the game (the hero's coordinates),
    // but clicks on it are the player's and do nothing here.
    bar = std::make_unique<MenuBar>(
        &form.MainMenu1,
        [&painter = screen.painter](const std::string& s) { return painter.TextWidth(s); });
    screen.presenter.SetMenuBar(bar.get(), &screen.painter);
    ShowGameWindow(screen.window);
    SDL_RaiseWindow(screen.window);
  };

  std::ostringstream prints;  // the scenario's own prints go to standard output
  ScenarioRunner runner(scenario, prints, parts);
  int status = 1;
  try {
    status = runner.Run();
  } catch (const ScenarioError& e) {
    screen.presenter.SetMenuBar(nullptr, nullptr);
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  screen.presenter.SetMenuBar(nullptr, nullptr);
  std::fputs(prints.str().c_str(), stdout);
  if (status != 0) return status;

  if (!paced && ReportTimedemo(watch.Figures(), options.plot) != 0) status = 1;
  // Judged before anything is written, so the state written cannot be the
  // one it is judged by.
  const std::string differs =
      runner.Stopped() ? std::string() : CheckRecordedEnd(path, runner.FinalState());
  if (!differs.empty()) {
    std::fprintf(stderr, "%s\n", differs.c_str());
    status = 1;
  }
  if (!options.state.empty()) {
    std::ofstream out(options.state, std::ios::binary | std::ios::trunc);
    out << runner.FinalState() << '\n';
    if (!out.flush()) {
      std::fprintf(stderr, "reveriscape: cannot write %s\n", PrintableText(options.state).c_str());
      status = 1;
    }
  }
  return status;
}
