// libFuzzer target: any bytes that read as a scenario are played through the
// real form, frame handler, hero, enemy turns and rounds. Counts are cut down
// so that an input plays in a few milliseconds; everything else (lags of an
// hour, rebuilds, focus and screen changes, the joystick, menu clicks) runs
// as the script says. A run must end with status 0 or with a ScenarioError;
// any crash, overflow or other exception is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "2_world/game_state.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_runner.h"
#include "tools/sim/game_parts.h"

namespace {
// Across the whole input: enough for rounds, pick-ups and rebuilds to
// happen, few enough that a rebuild in every frame stays quick.
constexpr int64_t kFrames = 60;
constexpr int64_t kTurns = 200;
constexpr int64_t kTurnsPerFrame = 3;

void CutCounts(Scenario& s) {
  int64_t frames = kFrames, turns = kTurns;
  for (Command& c : s.commands) {
    if (c.kind == CommandKind::Frames) {
      c.count = std::min(c.count, frames);
      frames -= c.count;
    } else if (c.kind == CommandKind::Turns) {
      c.count = std::min(c.count, turns);
      turns -= c.count;
    } else if (c.kind == CommandKind::TurnsPerFrame) {
      c.count = std::min(c.count, kTurnsPerFrame);
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SimPresentation presentation;
  Scenario scenario;
  try {
    scenario = ParseScenario(std::string_view(reinterpret_cast<const char*>(data), size), "f.scn");
  } catch (const ScenarioError&) {
    return 0;  // the parser's own target judges these
  }
  CutCounts(scenario);
  ScenarioParts parts = presentation.parts;
  parts.loadSounds = false;
  parts.writePng = [](const Surface16&, const std::string&) { return std::string(); };
  std::ostringstream out;
  try {
    ScenarioRunner runner(scenario, out, parts);
    const int status = runner.Run();
    if (status != 0 || runner.Frames() > kFrames) __builtin_trap();
  } catch (const ScenarioError&) {
  }
  ResetGameState();
  return 0;
}
