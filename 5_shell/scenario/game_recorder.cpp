#include "5_shell/scenario/game_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "1_platform/application.h"
#include "1_platform/frame_timer.h"
#include "1_platform/input.h"
#include "1_platform/printable_text.h"
#include "2_world/random.h"
#include "3_sound/sound_thread.h"
#include "5_shell/main_form.h"
#include "5_shell/scenario/game_version.h"
#include "5_shell/scenario/key_names.h"
#include "5_shell/scenario/recorded_end.h"
#include "5_shell/scenario/state_line.h"

namespace {
// The driver's stick reads -1000..1000 with the game's 50 % dead zone, so a
// position past 500 counts. An axis that the game read as s (after its own
// dead zone) is written as a position that the driver reads with s's sign.
int32_t DriverAxisPosition(int32_t scaled) {
  if (scaled == 0) return 0;
  const int32_t beyond = 500 + (std::min(std::abs(scaled), kJoystickRange) + 1) / 2;
  return scaled < 0 ? -beyond : beyond;
}
}  // namespace

// The keys as the input update read them; every change becomes hold or release.
class GameRecorder::KeyboardTap : public KeyboardSource {
 public:
  KeyboardTap(GameRecorder& rec, KeyboardSource* real) : rec_(rec), real_(real) {}
  void ReadKeys(uint8_t (&table)[256]) override {
    std::fill(std::begin(table), std::end(table), 0);
    if (real_) real_->ReadKeys(table);
    std::string down, up;
    for (int code = 1; code < 256; ++code) {
      const bool now = (table[code] & 0x80) != 0;
      if (now == held_[code]) continue;
      held_[code] = now;
      (now ? down : up).append(" ").append(KeyNameOf(code));
    }
    if (!up.empty()) rec_.Note("release" + up);
    if (!down.empty()) rec_.Note("hold" + down);
  }

 private:
  GameRecorder& rec_;
  KeyboardSource* real_;
  bool held_[256] = {};
};

// The first joystick as the input update read it, in the driver's terms.
class GameRecorder::JoystickTap : public JoystickSource {
 public:
  JoystickTap(GameRecorder& rec, JoystickSource* real) : rec_(rec), real_(real) {}
  bool Read(JoystickReading& r) override {
    const bool present = real_ && real_->Read(r);
    if (!present) {
      if (present_) rec_.Note("joy none");
      present_ = false;
      axes_[0] = axes_[1] = axes_[2] = 0;
      buttons_ = 0;
      return false;
    }
    const int32_t axes[3] = {DriverAxisPosition(ScaleJoystickAxis(r.x, r.minX, r.maxX)),
                             DriverAxisPosition(ScaleJoystickAxis(r.y, r.minY, r.maxY)),
                             DriverAxisPosition(ScaleJoystickAxis(r.z, r.minZ, r.maxZ))};
    for (int i = 0; i < 3; ++i) {
      // The driver plugs its stick in with the first axis it is told.
      if (axes[i] == axes_[i] && (present_ || i > 0)) continue;
      rec_.Note(std::string("joy ") + "xyz"[i] + " " + std::to_string(axes[i]));
      axes_[i] = axes[i];
    }
    present_ = true;
    for (int k = 1; k <= 32; ++k) {
      const uint32_t bit = uint32_t{1} << (k - 1);
      if ((r.buttons & bit) == (buttons_ & bit)) continue;
      rec_.Note("joy button " + std::to_string(k) + ((r.buttons & bit) ? " down" : " up"));
    }
    buttons_ = r.buttons;
    return true;
  }

 private:
  GameRecorder& rec_;
  JoystickSource* real_;
  bool present_ = false;
  int32_t axes_[3] = {};
  uint32_t buttons_ = 0;
};

// Whether a frame could draw: the first question of each frame decides it.
class GameRecorder::ScreenTap : public Presenter {
 public:
  ScreenTap(GameRecorder& rec, Presenter* real) : rec_(rec), real_(real) {}
  bool RestoreIfLost() override {
    const bool ok = !real_ || real_->RestoreIfLost();
    if (!askedThisFrame_) {
      askedThisFrame_ = true;
      if (ok == lost_) {
        lost_ = !ok;
        rec_.Note(lost_ ? "screen lost" : "screen back");
      }
    }
    return ok;
  }
  void Present(const Surface16& s) override {
    if (real_) real_->Present(s);
  }
  void FrameEnded() { askedThisFrame_ = false; }

 private:
  GameRecorder& rec_;
  Presenter* real_;
  bool askedThisFrame_ = false;
  bool lost_ = false;
};

GameRecorder::GameRecorder() = default;

GameRecorder::~GameRecorder() {
  if (begun_) {
    SetSideDrawObserver(nullptr);
    SetReseedSource(nullptr);
  }
}

std::string GameRecorder::Begin(const std::string& path, Clock& clock) {
  std::string reason;
  switch (file_.Open(path, &reason)) {
    case ExclusiveFile::Opened::Busy:
      return PrintableText(path) + ": another game is recording into it";
    case ExclusiveFile::Opened::Failed:
      return PrintableText(path) + ": " + reason;
    case ExclusiveFile::Opened::Ok:
      break;
  }
  // An earlier game's final state would judge this one, were this one cut short.
  std::error_code ec;
  std::filesystem::remove(RecordedEndPath(path), ec);
  if (ec) {
    file_.Close();
    return PrintableText(RecordedEndPath(path)) + ": cannot remove it: " + ec.message();
  }
  path_ = path;
  begun_ = true;
  origin_ = clock.NowMs();
  ResetRandomHistory();
  SetReseedSource([this] {
    const uint32_t v = CounterReseedValue();
    Note("reseed " + std::to_string(v));
    return v;
  });
  SetSideDrawObserver([this](uint64_t step) { NoteSoundDraw(step); });
  Put("# A game of reveriscape, recorded. Replay it with reveriscape-sim, or\n"
      "# watch it with reveriscape --play; its final state is in the .state file.\n");
  Put(std::string("version ") + GameVersion() + "\n");
  Put("recording begins\nprint off\n");
  Flush();
  return {};
}

KeyboardSource* GameRecorder::Keyboard(KeyboardSource* real) {
  keyboard_ = std::make_unique<KeyboardTap>(*this, real);
  return keyboard_.get();
}

JoystickSource* GameRecorder::Joystick(JoystickSource* real) {
  joystick_ = std::make_unique<JoystickTap>(*this, real);
  return joystick_.get();
}

Presenter* GameRecorder::Screen(Presenter* real) {
  screen_ = std::make_unique<ScreenTap>(*this, real);
  return screen_.get();
}

std::function<void()> GameRecorder::EnemyTurn(std::function<void()> turn) {
  return [this, turn = std::move(turn)] {
    NoteTurn();
    turn();
  };
}

void GameRecorder::Attach(TForm1& form) {
  form_ = &form;
  const std::pair<TMenuItem*, const char*> items[] = {
      {&form.N1, "N1"}, {&form.N2, "N2"}, {&form.save1, "save"}, {&form.exit1, "exit"}};
  for (const auto& [item, word] : items) {
    item->OnClick = [this, word = std::string(word), click = item->OnClick] {
      if (!CheckQuit()) {
        Note("menu " + word);
        if (word == "exit") quitNoted_ = true;
      }
      if (click) click();
    };
  }
}

void GameRecorder::Note(const std::string& line) {
  if (ended_) return;
  if (pendingTurns_ > 0) {
    pending_.push_back("turns " + std::to_string(pendingTurns_));
    pendingTurns_ = 0;
  }
  pending_.push_back(line);
}

void GameRecorder::NoteTurn() {
  if (CheckQuit()) return;  // a turn served after the game quit is not part of it
  ++pendingTurns_;
}

void GameRecorder::NoteSoundDraw(uint64_t step) {
  std::lock_guard lock(soundMutex_);
  soundDraws_.push_back(step);
}

void GameRecorder::WritePending() {
  if (pendingTurns_ > 0) Note("");  // closes the run of turns
  for (const std::string& line : pending_)
    if (!line.empty()) Put(line + '\n');
  pending_.clear();
  std::vector<uint64_t> draws;
  {
    std::lock_guard lock(soundMutex_);
    draws.swap(soundDraws_);
  }
  for (uint64_t step : draws) Put("sound-draw " + std::to_string(step) + '\n');
}

void GameRecorder::Flush() {
  std::string reason;
  if (!failed_ && !chunk_.empty() && !file_.Write(chunk_, &reason)) WriteFailed(path_, reason);
  chunk_.clear();
}

// Said at once: the player may want to stop and make room rather than play
// on for a recording that will not replay.
void GameRecorder::WriteFailed(const std::string& what, const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  std::fprintf(stderr,
               "reveriscape: cannot write the recording %s: %s; the game goes on unrecorded\n",
               PrintableText(what).c_str(), reason.c_str());
}

// Passes with the window in the background move the driver's clock and run
// nothing else. The clock is 32 bits: a step back is a lag that wraps.
void GameRecorder::AdvanceUnfocused(uint32_t to) {
  if (simNow_ == to) return;
  const uint32_t lag = to - simNow_;
  pending_.push_back("frames 1 lag " + std::to_string(lag));
  lastLag_ = lag;
  simNow_ = to;
}

void GameRecorder::FocusChanged(bool active, const FrameTimer& timer) {
  if (ended_) return;
  if (!active) {
    if (simFocused_) Note("focus lose");
    simFocused_ = false;
    return;
  }
  // The loop armed the timer just now: the driver must arm it at the same
  // reading, which it does when its window comes back to the front.
  if (simFocused_) Note("focus lose");
  Note("");  // turns so far come before the clock moves on
  AdvanceUnfocused(timer.LastTick() - origin_);
  Note("focus gain");
  simFocused_ = true;
}

void GameRecorder::FrameRan(int32_t lagCount, const FrameTimer& timer) {
  if (ended_) return;
  const uint32_t now = timer.LastTick() - origin_;
  // As the timer reckons it: an hour's pause or a clock stepped back is one
  // lag of the 32-bit clock, which the driver takes as it is.
  const uint32_t lag = now - simNow_;
  WritePending();
  Put(lag == lastLag_ ? std::string("frames 1\n") : "frames 1 lag " + std::to_string(lag) + '\n');
  lastLag_ = lag;
  simNow_ = now;
  ++frames_;
  lastLagCount_ = lagCount;
  if (screen_) screen_->FrameEnded();
  Flush();
  CheckQuit(true);  // the quit key: the frame ran to its end, nothing after it counts
}

bool GameRecorder::CheckQuit(bool inFrame) {
  if (ended_) return true;
  if (!Application.Terminated()) return false;
  Finish(inFrame);
  return true;
}

std::string GameRecorder::End() {
  if (!ended_ && begun_) Finish(false);
  return finalState_;
}

void GameRecorder::Finish(bool quitInFrame) {
  // Every sound thread has made its draw before the state is taken.
  tsound::JoinAll();
  // A quit that came neither from a frame nor from the menu: the window was
  // closed, which closes the form just as "exit" does.
  if (Application.Terminated() && !quitInFrame && !quitNoted_)
    Note("menu exit  # the window was closed");
  WritePending();
  Put("print end\n");
  Flush();
  ended_ = true;
  SetSideDrawObserver(nullptr);
  SetReseedSource(nullptr);
  if (form_) {
    finalState_ = StateLine(*form_, frames_, lastLagCount_);
    const std::string statePath = RecordedEndPath(path_);
    if (!failed_) {
      std::ofstream state(statePath, std::ios::binary | std::ios::trunc);
      state << finalState_ << '\n';
      if (!state.flush())
        WriteFailed(statePath, errno ? std::strerror(errno) : "it could not be written");
    }
  }
  // Only a recording written whole gets its end mark: after everything else,
  // its final state included, so a game killed before this line has none.
  Put("recording ends\n");
  Flush();
  file_.Close();
}
