// reveriscape-sim: runs a scenario headless and prints the game's state as
// JSON lines. Usage: reveriscape-sim SCENARIO [-o OUTPUT]
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "1_platform/failure_text.h"
#include "5_shell/scenario/recorded_end.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_runner.h"
#include "tools/sim/game_parts.h"

int main(int argc, char** argv) {
  std::string scenarioPath, outputPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      outputPath = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::printf("usage: reveriscape-sim SCENARIO [-o OUTPUT]\n");
      return 0;
    } else if (scenarioPath.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
      scenarioPath = arg;
    } else {
      std::fprintf(stderr, "reveriscape-sim: unexpected argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (scenarioPath.empty()) {
    std::fprintf(stderr, "usage: reveriscape-sim SCENARIO [-o OUTPUT]\n");
    return 2;
  }
  try {
    const Scenario scenario = LoadScenario(scenarioPath);
    std::ofstream file;
    if (!outputPath.empty()) {
      file.open(outputPath, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "reveriscape-sim: %s: %s\n", outputPath.c_str(), std::strerror(errno));
        return 1;
      }
    }
    std::ostream& out = outputPath.empty() ? std::cout : file;
    const SimPresentation presentation;
    ScenarioRunner runner(scenario, out, presentation.parts);
    const int status = runner.Run();
    out.flush();
    if (!out) {
      std::fprintf(stderr, "reveriscape-sim: cannot write the output\n");
      return 1;
    }
    if (status != 0) return status;
    // A recording with its final state beside it must end in that state.
    const std::string differs = CheckRecordedEnd(scenarioPath, runner.FinalState());
    if (!differs.empty()) {
      std::fprintf(stderr, "%s\n", differs.c_str());
      return 1;
    }
    return 0;
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reveriscape-sim: %s\n", FailureText(e, "run the scenario").c_str());
    return 1;
  }
}
