#pragma once
// Runs a scenario against the real form in the game's own message loop:
// FormCreate, the frame handler, the hero's routine, enemy turns, rounds and
// rebuilds, with the machine replaced by the scenario's clock, keys,
// joystick, focus, menu clicks and screen, and the enemy's turns handed over
// where the script puts them. The headless driver keeps the back surface in
// memory and has no sound device; a recording shown in the game's window
// puts its pictures on the screen.
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>

#include "1_platform/platform_services.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_devices.h"
#include "5_shell/scenario/scripted_loop.h"
#include "assets/catalogue.h"

class AudioDevice;
class TForm1;

struct ScenarioParts {
  Presenter* screen = nullptr;  // null: pictures stay in memory
  TextWriter* text = nullptr;   // the overlay; null: none
  PictureDecoder decoder;
  AudioDevice* audio = nullptr;  // null: every play returns at once
  ScenarioWindow* window = nullptr;
  // "png": writes the back surface, returns the reason it could not.
  std::function<std::string(const Surface16&, const std::string&)> writePng;
  // Once the form has been created (the window side shows its menu).
  std::function<void(TForm1&)> formReady;
  bool loadSounds = true;  // false: no "sound.dxg" is looked for, nothing said of it
};

class ScenarioRunner {
 public:
  ScenarioRunner(const Scenario& scenario, std::ostream& out, ScenarioParts parts = {})
      : scenario_(scenario), out_(out), parts_(std::move(parts)), loop_(parts_.window) {}

  // The process's exit status: 0 when the scenario ran to its end or the
  // game quit, 1 when start-up failed. A failure at one of its lines (a
  // picture that cannot be written) raises ScenarioError naming it.
  int Run();

  // The state line when the run ended.
  const std::string& FinalState() const { return finalState_; }
  int64_t Frames() const { return frame_; }
  // The window ended the run before the scenario did.
  bool Stopped() const { return loop_.Stopped(); }

 private:
  void Execute(TForm1& form, const Command& c);
  void RunFrames(const Command& c);
  // Hands count turns over to the loop, which runs them at its next serve.
  void HandTurnsOver(int64_t count);
  void RunTurns(int64_t count);
  void FrameRan(TForm1& form, int32_t lagCount);
  // A pass of the loop that takes what the script has just fed it.
  void TakeEvents();
  void SetKeys(TForm1& form, const Command& c, bool down);
  void Print(TForm1& form);
  uint32_t NextReseedValue();
  uint64_t SoundThreadsStarted() const;
  bool Over() const;

  const Scenario& scenario_;
  std::ostream& out_;
  ScenarioParts parts_;
  ScriptedLoop loop_;
  SimKeyboard keyboard_;
  SimJoystick joystick_;
  SimScreen screen_;
  StderrMessages messages_;

  std::deque<uint32_t> reseeds_;
  int64_t frame_ = 0;
  int32_t lastLag_ = 0;
  int64_t printEvery_ = 1;  // 0: only where the scenario says "print"
  int64_t turnsPerFrame_ = 0;
  uint64_t soundThreadsBefore_ = 0;
  std::string finalState_;
};
