#pragma once
// Runs a scenario against the real form: FormCreate, the frame handler,
// the hero's routine, enemy turns, rounds and rebuilds, with the machine
// replaced by the scenario's clock, keys, joystick and focus, the back
// surface in memory and the sound output without a device.
#include <cstdint>
#include <deque>
#include <ostream>

#include "tools/sim/scenario.h"
#include "tools/sim/sim_devices.h"

class TForm1;

class SimRunner {
 public:
  SimRunner(const Scenario& scenario, std::ostream& out) : scenario_(scenario), out_(out) {}

  // The process's exit status: 0 when the scenario ran to its end or the
  // game quit, 1 when start-up failed. A failure at one of its lines (a
  // picture that cannot be written) raises ScenarioError naming it.
  int Run();

 private:
  void Execute(TForm1& form, const Command& c);
  void RunFrames(TForm1& form, const Command& c);
  void RunTurns(int64_t count);
  void SetKeys(TForm1& form, const Command& c, bool down);
  void Print(TForm1& form);
  uint32_t NextReseedValue();

  const Scenario& scenario_;
  std::ostream& out_;
  SimClock clock_;
  SimEvents events_;
  SimKeyboard keyboard_;
  SimJoystick joystick_;
  StderrMessages messages_;

  std::deque<uint32_t> reseeds_;
  int64_t frame_ = 0;
  int32_t lastLag_ = 0;
  int64_t printEvery_ = 1;  // 0: only where the scenario says "print"
  int64_t turnsPerFrame_ = 0;
};
