#include "5_shell/sdl/game_main.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "1_platform/application.h"
#include "1_platform/close_signals.h"
#include "1_platform/failure_text.h"
#include "1_platform/sdl/png_decoder.h"
#include "1_platform/sdl/sdl_joystick.h"
#include "1_platform/sdl/sdl_keyboard.h"
#include "1_platform/sdl/sdl_message_box.h"
#include "1_platform/sdl/sdl_ptrs.h"
#include "1_platform/sdl/x11_window.h"
#include "1_platform/start_trace.h"
#include "3_sound/sdl/sdl_audio_device.h"
#include "4_units/enemy_turn.h"
#include "5_shell/main_form.h"
#include "5_shell/menu_key_mask.h"
#include "5_shell/scenario/game_recorder.h"
#include "5_shell/sdl/embedded_font.h"
#include "5_shell/sdl/menu_bar.h"
#include "5_shell/sdl/menu_bar_painter.h"
#include "5_shell/sdl/menu_metrics.h"
#include "5_shell/sdl/playback_main.h"
#include "5_shell/sdl/sdl_event_source.h"
#include "5_shell/sdl/sdl_presenter.h"
#include "5_shell/sdl/settings_keeper.h"
#include "5_shell/sdl/ttf_text_writer.h"
#include "5_shell/sdl/window_icon.h"
#include "5_shell/sdl/window_mode.h"
#include "5_shell/settings/rebound_keyboard.h"
#include "5_shell/settings/settings_file.h"

namespace {
constexpr char kTitle[] = "reveriscape";

// SDL_Quit on every way out, after everything else has gone, the window
// included; if that one turns out to have been destroyed by another
// program first, the end is the lost window's. SDL's handler for SIGINT and
// SIGTERM goes with SDL: from then on a close request has nothing left to
// close.
struct SdlSession {
  ~SdlSession() {
    EndX11Watch();
    if (GameWindowLost()) LeaveLostWindow();
    HoldCloseSignalsForGood();
    SDL_Quit();
  }
};

// The parts of the window that the form draws through and reads from.
struct Screen {
  Screen(SDL_Window* window, bool fullScreen, ScaleMode scaling, const RememberedWindow& remembered)
      : menuFont(OpenEmbeddedFont(kMenuPoints)),
        painter(menuFont.get()),
        presenter(MakePresenter(window, scaling)),
        events(window, presenter.get()),
        mode(window, fullScreen, remembered) {}
  ~Screen() { joystick.Shutdown(); }  // let go of the stick before SDL goes
  TtfTextWriter overlay;
  TtfFontPtr menuFont;
  MenuBarPainter painter;
  std::unique_ptr<SdlPresenter> presenter;
  SdlEventSource events;
  WindowMode mode;
  SdlClock clock;
  SdlKeyboardSource keyboard;
  MenuKeyMask gameKeys{&keyboard};  // what the form and its recorder read
  SdlJoystickSource joystick;
  SdlAudioDevice audio;                      // outlives the form, whose sound output closes it
  std::unique_ptr<SettingsKeeper> settings;  // null: no settings file this run
};

// What the window and the message loop call into the form through: set
// together once the form stands, undone in reverse order before it goes
// (also when the loop ends by a throw).
class FormHooks {
 public:
  FormHooks(Screen& screen, TForm1& form, MenuBar& bar, GameRecorder* recorder) : screen_(screen) {
    try {
      screen.presenter->SetMenuBar(&bar, &screen.painter);
      screen.events.SetMenuBar(&bar);
      screen.gameKeys.menuHolds = [&bar] { return bar.Active(); };
      screen.events.SetKeyMask(&screen.gameKeys);
      screen.events.onToggleFullScreen = [&mode = screen.mode] { mode.Toggle(); };
      screen.events.onClose = [] {
        if (Form1) Form1->Close();
      };
      Application.clock = &screen.clock;
      Application.events = &screen.events;
      Application.timer = &form.DXTimer1;
      Application.onTimer = [f = &form, recorder, &screen](int32_t lagCount) {
        f->DXTimer1Timer(lagCount);
        if (recorder) recorder->FrameRan(lagCount, f->DXTimer1);
        screen.mode.FinishStart();
        if (screen.settings) screen.settings->Watch(screen.clock.NowMs());
      };
      // The pick-up sounds are heard only while the game is in front.
      Application.onActiveChange = [f = &form, recorder, first = true](bool active) mutable {
        f->DXSound1.SoundMixer().SetAudible(active);
        if (active && first) StartStep("focus");
        first = first && !active;
        if (recorder) recorder->FocusChanged(active, f->DXTimer1);
      };
    } catch (...) {
      Undo();
      throw;
    }
  }
  ~FormHooks() { Undo(); }
  FormHooks(const FormHooks&) = delete;
  FormHooks& operator=(const FormHooks&) = delete;

 private:
  // Every hook back to none, last set first; unset ones were none already.
  void Undo() {
    Application.onActiveChange = nullptr;
    Application.onTimer = nullptr;
    Application.timer = nullptr;
    Application.events = nullptr;
    Application.clock = nullptr;
    screen_.events.onClose = nullptr;
    screen_.events.onToggleFullScreen = nullptr;
    screen_.events.SetKeyMask(nullptr);
    screen_.gameKeys.menuHolds = nullptr;
    screen_.events.SetMenuBar(nullptr);
    screen_.presenter->SetMenuBar(nullptr, nullptr);
  }

  Screen& screen_;
};

// Without any screen SDL falls back to drawing into memory, where nobody
// would ever see the game or be able to close it; only an explicit request
// for such a driver is honoured.
bool OnRealScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && name == asked;
}

// The form's life from creation to destruction, around the message loop
// that runs it; a failure that escapes its creation or the loop reaches the
// player in a message box.
class FormRun {
 public:
  FormRun(Screen& screen, SDL_Window* window, SdlMessageBoxSink& messages, GameRecorder* recorder,
          const GameSettings& settings, PictureDecoder decoder)
      : screen_(screen),
        window_(window),
        messages_(messages),
        recorder_(recorder),
        settings_(settings),
        decoder_(std::move(decoder)) {}
  FormRun(const FormRun&) = delete;
  FormRun& operator=(const FormRun&) = delete;

  // Creates and shows the form; false (the player told why) when it cannot be made.
  bool Begin();
  // One pass of the message loop; false once the game has ended.
  bool Step();
  // Lets go of the form; the exit status.
  int End();

 private:
  Screen& screen_;
  SDL_Window* window_;
  SdlMessageBoxSink& messages_;
  GameRecorder* recorder_;
  const GameSettings& settings_;
  std::unique_ptr<ReboundKeyboard> reboundKeys_;
  PictureDecoder decoder_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<MenuBar> bar_;
  std::optional<FormHooks> hooks_;
  int status_ = 0;
};

bool FormRun::Begin() {
  Screen& screen = screen_;
  GameRecorder* recorder = recorder_;
  FormServices services;
  services.clock = &screen.clock;
  services.events = &screen.events;
  services.presenter = screen.presenter.get();
  services.text = &screen.overlay;
  services.messages = &messages_;
  services.keyboard = &screen.gameKeys;
  // The player's keys, over the keys the menu holds back (which it knows by
  // the keys pressed) and beneath what records them.
  if (settings_.keys != DefaultKeyTable()) {
    reboundKeys_ = std::make_unique<ReboundKeyboard>(screen.gameKeys, settings_.keys);
    services.keyboard = reboundKeys_.get();
  }
  services.joystick = &screen.joystick;
  services.audio = &screen.audio;
  services.decoder = decoder_;
  if (recorder) {  // the game as usual, every input it reads written down
    services.keyboard = recorder->Keyboard(services.keyboard);
    services.joystick = recorder->Joystick(services.joystick);
    services.presenter = recorder->Screen(services.presenter);
    services.enemyTurn = recorder->EnemyTurn(RunEnemyTurn);
  }

  try {
    form_ = std::make_unique<TForm1>(services);
    StartStep("pictures decoded");
    Form1 = form_.get();
    form_->FormCreate();
    StartStep("form created");
    form_->DXSound1.SoundMixer().SetVolume(settings_.volume);
  } catch (const std::exception& e) {
    messages_.ShowError(kTitle, FailureText(e, "start the game"));
    form_.reset();  // its destructor stops the threads FormCreate started
    return false;
  }

  bar_ = std::make_unique<MenuBar>(
      &form_->MainMenu1,
      [&painter = screen.painter](const std::string& s) { return painter.TextWidth(s); });
  if (recorder) recorder->Attach(*form_);
  hooks_.emplace(screen, *form_, *bar_, recorder);
  try {
    if (!Application.Terminated()) {  // not closed while a message box was open
      // The window manager maps the window meanwhile.
      BeginShowingGameWindow(window_);
      form_->Show();
      StartStep("pictures prepared");
      screen.presenter->ReadyFirstPicture();
      StartStep("window image ready");
      FinishShowingGameWindow(window_);
      StartStep("window shown");
      SDL_RaiseWindow(window_);
      // On the screen as soon as the window is: the window manager may take
      // a while to give it the focus, and no frame runs before that. A
      // window another program destroyed meanwhile takes nothing more.
      if (!GameWindowLost()) form_->PresentStill(*screen.presenter);
      StartStep("first picture");
      // The pads wait until the game is on the screen (starting them takes a
      // few ms): the first frame, which comes with the focus, reads them
      // first. Without a joystick the game still plays.
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
      StartStep("pads");
      messages_.SetParent(window_);
      Application.BeginRun();
    }
  } catch (const std::exception& e) {
    messages_.ShowError(kTitle, FailureText(e, "show the game"));
    status_ = 1;
    Application.Terminate();
  }
  return true;
}

bool FormRun::Step() {
  if (Application.Terminated()) return false;
  try {
    Application.RunOnce();
  } catch (const std::exception& e) {
    messages_.ShowError(kTitle, FailureText(e, "go on playing"));
    status_ = 1;
    return false;
  }
  return !Application.Terminated();
}

int FormRun::End() {
  if (recorder_) {
    recorder_->End();
    // Told when it happened; the status says it too, for whoever started us.
    if (recorder_->Failed() && status_ == 0) status_ = 1;
  }
  if (screen_.settings) screen_.settings->Finish();
  hooks_.reset();  // nothing reaches the form or its bar once they start to go
  bar_.reset();
  form_.reset();
  Application.HandOver.SetWakeUp(nullptr);  // the event source goes next
  return status_;
}
}  // namespace

// With no Wayland session to be found, probing for one only makes the
// Wayland library print a line of its own before ours; the screens that can
// still exist then are an X server and the console's own display.
bool SkipImpossibleWayland() {
#if !defined(SDL_VIDEO_DRIVER_WAYLAND)
  return false;  // an SDL with no Wayland driver (Windows) never probes for one
#endif
  if (SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("WAYLAND_DISPLAY") ||
      SDL_getenv("XDG_RUNTIME_DIR"))
    return false;
  return SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
}

// What could not be had: SDL's reason and the driver named, or where only
// X and the console were tried, the X display asked for (and SDL's reason,
// which tells a server that is not there from one that refused us).
std::string WhyNoDisplay(bool onlyXOrConsole) {
  const std::string reason = SDL_GetError();
  if (const char* driver = SDL_getenv("SDL_VIDEODRIVER"))
    return reason + " (SDL_VIDEODRIVER is \"" + driver + "\")";
  const char* display = SDL_getenv("DISPLAY");
  if (onlyXOrConsole)
    return display
               ? std::string("no X server answers at DISPLAY \"") + display + "\" (" + reason + ")"
               : "no X display to show the game on (DISPLAY is not set)";
  return reason + (display ? std::string(" (DISPLAY is \"") + display + "\")"
                           : std::string(" (DISPLAY is not set)"));
}

// Everything a game holds from SDL's start to its end, in the order it
// lets go of them (last first).
struct SteppedGame::Parts {
  std::optional<SdlSession> session;
  SdlMessageBoxSink messages;
  SdlWindowPtr window;
  std::optional<TtfLibrary> ttf;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<GameRecorder> recorder;
  GameSettings settings;  // the player's file, read once at the start
  std::unique_ptr<FormRun> form;
  int status = 0;
  bool ended = true;
};

SteppedGame::SteppedGame(const GameOptions& options) : parts_(std::make_unique<Parts>()) {
  parts_->status = Start(options);
}

SteppedGame::~SteppedGame() { Finish(); }

namespace {
// The player's settings file, read; its warnings told.
SettingsFileRead ReadPlayersSettings(const std::string& path) {
  if (path.empty()) return {};
  SettingsFileRead read = LoadSettingsFile(path);
  for (const std::string& warning : read.parsed.warnings)
    std::fprintf(stderr, "%s: %s\n", kTitle, warning.c_str());
  return read;
}

// A game that has come up on the screen leaves a settings file to edit
// where there was none.
void WriteFirstSettings(const std::string& path, const SettingsFileRead& read) {
  if (path.empty() || read.found != SettingsFileRead::Found::No) return;
  const std::string failed = SaveSettingsFile(path, read.parsed.settings);
  if (!failed.empty())
    std::fprintf(stderr, "%s: cannot save the settings: %s\n", kTitle, failed.c_str());
}
}  // namespace

int SteppedGame::Start(const GameOptions& asked) {
  Parts& p = *parts_;
  const std::string settingsPath = SettingsFilePath();
  const SettingsFileRead read = ReadPlayersSettings(settingsPath);
  p.settings = read.parsed.settings;
  // The command line decides first; the settings file where it leaves a choice open.
  const GameOptions options = WithSettings(asked, p.settings);
  const bool onlyXOrConsole = SkipImpossibleWayland();
  IgnoreBrokenPipes();
  {
    CloseSignalsHeld held;  // until SDL's handler for them is in place
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      held.Keep();  // the game ends here, as it would at a close request
      std::fprintf(stderr, "%s: cannot open a display: %s\n", kTitle,
                   WhyNoDisplay(onlyXOrConsole).c_str());
      return 1;
    }
  }
  p.session.emplace();
  StartStep("video");
  if (!OnRealScreen()) {
    std::fprintf(stderr, "%s: cannot open a display: no screen to show the game on\n", kTitle);
    return 1;
  }
  // Without a sound device the game still plays. The sound system starts
  // before any thread of the game's: it may start a helper process.
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  StartStep("sound");

  Application.Title = kTitle;
  const bool fullScreen = options.screen != GameOptions::Screen::Window;
  const RememberedWindow remembered{p.settings.windowSize, p.settings.windowPlace};
  p.window.reset(WindowMode::CreateGameWindow(kTitle, fullScreen, remembered));
  if (!p.window) {
    p.messages.ShowError(kTitle, std::string("Cannot open the game's window: ") + SDL_GetError());
    return 1;
  }
  SDL_Window* window = p.window.get();
  WatchX11Display(window);  // it may be destroyed before it is ever shown
  SetGameIcon(window);      // without it the desktop shows its own
  StartStep("window");
  try {
    p.ttf.emplace();
    p.screen = std::make_unique<Screen>(window, fullScreen,
                                        options.scaling.value_or(kDefaultScaleMode), remembered);
    Screen& screen = *p.screen;
    StartStep("screen");
    WatchX11Display(window);  // the window as rendering has set it up
    if (!options.play.empty() || !options.timedemo.empty()) {
      return RunPlayback(options,
                         {window, *screen.presenter, screen.events, screen.overlay, screen.painter,
                          screen.keyboard, screen.audio, p.settings.volume});
    }
    if (!options.record.empty()) {
      p.recorder = std::make_unique<GameRecorder>();
      const std::string failed = p.recorder->Begin(options.record, screen.clock);
      if (!failed.empty()) {
        std::fprintf(stderr, "%s: cannot record: %s\n", kTitle, failed.c_str());
        return 1;
      }
    }
    if (!settingsPath.empty()) {
      screen.settings = std::make_unique<SettingsKeeper>(
          settingsPath, p.settings, read.found != SettingsFileRead::Found::Unreadable, screen.mode);
    }
    p.form = std::make_unique<FormRun>(screen, window, p.messages, p.recorder.get(), p.settings,
                                       DecodePng);
    if (!p.form->Begin()) {
      p.form.reset();
      return 1;
    }
    WriteFirstSettings(settingsPath, read);
    p.ended = false;
    return 0;
  } catch (const std::exception& e) {
    p.messages.ShowError(kTitle, FailureText(e, "open the game's window"));
    return 1;
  }
}

void SteppedGame::Step() {
  if (!parts_->ended && !parts_->form->Step()) parts_->ended = true;
}

bool SteppedGame::Ended() const { return parts_->ended; }

int SteppedGame::Finish() {
  Parts& p = *parts_;
  if (p.form) p.status = p.form->End();
  p.form.reset();
  p.ended = true;
  if (p.session) SettleX11Display();
  if (p.session && GameWindowLost()) LeaveLostWindow();
  return p.status;
}

int RunGame(const GameOptions& options) {
  SteppedGame game(options);
  while (!game.Ended()) game.Step();
  return game.Finish();
}
