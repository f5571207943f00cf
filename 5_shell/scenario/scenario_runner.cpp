#include "5_shell/scenario/scenario_runner.h"

#include <exception>
#include <memory>
#include <new>

#include "1_platform/application.h"
#include "1_platform/failure_text.h"
#include "1_platform/printable_text.h"
#include "2_world/random.h"
#include "3_sound/sound_thread.h"
#include "4_units/enemy_turn.h"
#include "5_shell/main_form.h"
#include "5_shell/scenario/key_names.h"
#include "5_shell/scenario/sound_draw_settle.h"
#include "5_shell/scenario/state_line.h"

namespace {
int32_t KeyForState(const TForm1& form, int32_t state) {
  for (int i = 0; i < 3; ++i) {
    const int32_t code = form.DXInput1.Assigns[3 * state + i];
    if (code >= 1 && code <= 255) return code;
  }
  return FallbackKeyForState(state);
}

// What the run sets up in the process and must take down on every way out.
class RunSetup {
 public:
  RunSetup(std::function<uint32_t()> reseeds, const std::vector<uint64_t>& soundDraws) {
    ResetRandomHistory();
    SetReseedSource(std::move(reseeds));
    BeginSideDrawPlan(soundDraws);
  }
  ~RunSetup() { Release(); }
  // Sound threads still waiting for their draw get it now, so the form's
  // end can wait for them.
  void Release() {
    EndSideDrawPlan();
    SetReseedSource(nullptr);
  }
};

// The game's loop runs the form on the scenario's sources while the run
// lasts; on every way out it lets go of them before the form goes.
class LoopBinding {
 public:
  LoopBinding(ScriptedLoop& loop, FrameTimer& timer, std::function<void(int32_t)> onTimer,
              std::function<void(bool)> onActiveChange)
      : timer_(timer) {
    timer.SetPace(&loop);
    Application.ResetLoop();
    Application.clock = &loop;
    Application.events = &loop;
    Application.timer = &timer;
    Application.onTimer = std::move(onTimer);
    Application.onActiveChange = std::move(onActiveChange);
  }
  ~LoopBinding() {
    Application.onTimer = nullptr;
    Application.onActiveChange = nullptr;
    Application.timer = nullptr;
    Application.events = nullptr;
    Application.clock = nullptr;
    Application.ResetLoop();
    timer_.SetPace(nullptr);
  }
  LoopBinding(const LoopBinding&) = delete;
  LoopBinding& operator=(const LoopBinding&) = delete;

 private:
  FrameTimer& timer_;
};

TMenuItem* MenuItemNamed(TForm1& form, std::string_view word) {
  if (word == "exit") return &form.exit1;
  if (word == "N1") return &form.N1;
  if (word == "N2") return &form.N2;
  if (word == "save") return &form.save1;
  return nullptr;
}
}  // namespace

uint32_t ScenarioRunner::NextReseedValue() {
  if (reseeds_.empty()) return loop_.now;  // as the tick-count fallback would
  const uint32_t v = reseeds_.front();
  reseeds_.pop_front();
  return v;
}

bool ScenarioRunner::Over() const { return loop_.Stopped() || Application.Terminated(); }

int ScenarioRunner::Run() {
  Application.Title = "reveriscape";
  RunSetup setup([this] { return NextReseedValue(); }, scenario_.soundDraws);
  soundThreadsBefore_ = tsound::StartedCount();

  screen_.real = parts_.screen;
  FormServices services;
  services.clock = &loop_;
  services.events = &loop_;
  services.presenter = &screen_;
  services.text = parts_.text;
  services.keyboard = &keyboard_;
  services.joystick = &joystick_;
  services.audio = parts_.audio;
  services.messages = &messages_;
  services.decoder = parts_.decoder;
  services.startAIThread = false;  // turns run where the scenario says
  services.loadSounds = parts_.loadSounds;

  std::unique_ptr<TForm1> form;
  try {
    form = std::make_unique<TForm1>(services);
    Form1 = form.get();
    form->FormCreate();
  } catch (const std::exception& e) {
    messages_.ShowError(Application.Title, FailureText(e, "start the game"));
    setup.Release();
    form.reset();
    return 1;
  }

  int32_t line = 0;  // of the command running
  try {
    if (parts_.formReady) parts_.formReady(*form);
    form->Show();
    TForm1& f = *form;
    // The pick-up sounds are heard only while the game is in front.
    LoopBinding binding(
        loop_, f.DXTimer1, [this, &f](int32_t lagCount) { FrameRan(f, lagCount); },
        [&f](bool active) { f.DXSound1.SoundMixer().SetAudible(active); });
    // The window is in front from the start: the loop arms the timer now,
    // so the first frame's LagCount is the scenario's first lag.
    TakeEvents();
    for (const Command& c : scenario_.commands) {
      if (Over()) break;
      line = c.line;
      Execute(f, c);
    }
    finalState_ = StateLine(f, frame_, lastLag_);
    if (scenario_.printAtEnd) out_ << finalState_ << '\n';
  } catch (const std::bad_alloc&) {
    setup.Release();
    form.reset();
    throw ScenarioError(PrintableText(scenario_.name) + ":" + std::to_string(line) +
                        ": there is not enough memory to go on playing (frame " +
                        std::to_string(frame_) + ")");
  } catch (...) {
    setup.Release();
    form.reset();
    throw;
  }
  out_.flush();
  setup.Release();
  form.reset();
  return 0;
}

void ScenarioRunner::Execute(TForm1& form, const Command& c) {
  switch (c.kind) {
    case CommandKind::Frames:
      RunFrames(c);
      break;
    case CommandKind::Hold:
      SetKeys(form, c, true);
      break;
    case CommandKind::Release:
      SetKeys(form, c, false);
      break;
    case CommandKind::ReleaseAll:
      for (uint8_t& k : keyboard_.keys) k = 0;
      break;
    case CommandKind::JoyAxis: {
      joystick_.present = true;
      const int32_t raw = c.value + SimJoystick::kRawMax / 2;
      (c.axis == 'x'   ? joystick_.reading.x
       : c.axis == 'y' ? joystick_.reading.y
                       : joystick_.reading.z) = raw;
      break;
    }
    case CommandKind::JoyButton: {
      joystick_.present = true;
      const uint32_t bit = uint32_t{1} << (c.value - 1);
      if (c.down)
        joystick_.reading.buttons |= bit;
      else
        joystick_.reading.buttons &= ~bit;
      break;
    }
    case CommandKind::JoyNone:
      joystick_.present = false;
      joystick_.reading = SimJoystick::Centred();
      break;
    case CommandKind::Turns:
      HandTurnsOver(c.count);
      TakeEvents();
      break;
    case CommandKind::TurnsPerFrame:
      turnsPerFrame_ = c.count;
      break;
    case CommandKind::Reseed:
      reseeds_.push_back(c.seed);
      break;
    // The loop takes a change of focus at once, before the next pass's time
    // goes by: activation re-arms the timer, so the next LagCount counts
    // from now.
    case CommandKind::FocusLose:
      loop_.focused = false;
      TakeEvents();
      break;
    case CommandKind::FocusGain:
      loop_.focused = true;
      TakeEvents();
      break;
    case CommandKind::ScreenLost:
      screen_.lost = true;
      break;
    case CommandKind::ScreenBack:
      screen_.lost = false;
      break;
    case CommandKind::Menu:
      if (const TMenuItem* item = MenuItemNamed(form, scenario_.Text(c)))
        loop_.PostChoice([item] { item->Click(); });
      TakeEvents();
      break;
    case CommandKind::Png: {
      const std::string path(scenario_.Text(c));
      const std::string reason = parts_.writePng ? parts_.writePng(form.DXDraw1.Surface, path)
                                                 : "pictures are not written here";
      if (!reason.empty())
        throw ScenarioError(PrintableText(scenario_.name + ":" + std::to_string(c.line) +
                                          ": cannot write '" + path + "': " + reason));
      break;
    }
    case CommandKind::Print:
      Print(form);
      break;
    case CommandKind::PrintEvery:
      printEvery_ = c.count;
      break;
    case CommandKind::PrintOff:
      printEvery_ = 0;
      break;
  }
}

void ScenarioRunner::SetKeys(TForm1& form, const Command& c, bool down) {
  for (const KeyRef& k : scenario_.Keys(c)) {
    const int32_t code = k.isState ? KeyForState(form, k.code) : k.code;
    if (code >= 1 && code <= 255) keyboard_.keys[code] = down ? 0x80 : 0;
  }
}

// The sound threads started since the run began, each with its one draw.
uint64_t ScenarioRunner::SoundThreadsStarted() const {
  return tsound::StartedCount() - soundThreadsBefore_;
}

void ScenarioRunner::RunTurns(int64_t count) {
  for (int64_t i = 0; i < count && !Over(); ++i) {
    RunEnemyTurn();
    SettleSoundDraws(SoundThreadsStarted());
  }
}

void ScenarioRunner::HandTurnsOver(int64_t count) {
  if (count > 0) Application.Post([this, count] { RunTurns(count); });
}

void ScenarioRunner::TakeEvents() { Application.RunOnce(); }

// One pass of the message loop per frame: the loop waits while the pass's
// time goes by, serves the turns handed over, and runs a frame while the
// window is in front.
void ScenarioRunner::RunFrames(const Command& c) {
  for (int64_t i = 0; i < c.count && !Over(); ++i) {
    const std::span<const uint32_t> lags = scenario_.Lags(c);
    loop_.BeginPass(lags[static_cast<size_t>(i) % lags.size()]);
    HandTurnsOver(turnsPerFrame_);
    while (loop_.PassPending() && !Over()) Application.RunOnce();
  }
}

void ScenarioRunner::FrameRan(TForm1& form, int32_t lagCount) {
  lastLag_ = lagCount;
  form.DXTimer1Timer(lagCount);
  SettleSoundDraws(SoundThreadsStarted());
  ++frame_;
  if (printEvery_ > 0 && frame_ % printEvery_ == 0) Print(form);
}

void ScenarioRunner::Print(TForm1& form) { out_ << StateLine(form, frame_, lastLag_) << '\n'; }
