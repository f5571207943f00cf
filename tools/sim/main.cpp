// reveriscape-sim: runs a scenario headless and prints the game's state as
// JSON lines. Usage: reveriscape-sim [--partial] SCENARIO [-o OUTPUT]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "1_platform/failure_text.h"
#include "1_platform/printable_text.h"
#include "5_shell/scenario/recorded_end.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_runner.h"
#include "tools/sim/game_parts.h"

namespace {
constexpr char kUsage[] = "usage: reveriscape-sim [--partial] SCENARIO [-o OUTPUT]\n";

// A mistake on the command line: what was wrong, then how it is used.
int CommandLineMistake(const std::string& what) {
  std::fprintf(stderr, "reveriscape-sim: %s\n%s", PrintableText(what).c_str(), kUsage);
  // 2 marks a wrong command line, while failures during a run return 1.
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string scenarioPath, outputPath;
  bool partial = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o") {
      if (i + 1 >= argc) return CommandLineMistake("-o needs a file name");
      // The increment consumes the file name, so the loop doesn't take it for the scenario. A
      // repeated -o replaces the earlier name.
      outputPath = argv[++i];
      // "-o --partial" is a forgotten name, not a file to write.
      if (outputPath.empty() || (outputPath[0] == '-' && outputPath != "-"))
        return CommandLineMistake("-o needs a file name, not '" + outputPath + "'");
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--partial") {
      partial = true;
    } else if (scenarioPath.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
      // Only the first plain argument is taken; a second one falls through to the mistake below. A
      // lone "-" counts as a path, and an empty argument leaves scenarioPath empty, ending in the
      // usage text.
      scenarioPath = arg;
    } else {
      return CommandLineMistake("unexpected argument '" + arg + "'");
    }
  }
  if (scenarioPath.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Has to run before the output is opened, since opening it truncates the file and could destroy
  // the scenario's own input.
  if (!outputPath.empty()) {
    const std::string overwritten = WhatOutputWouldOverwrite(outputPath, scenarioPath);
    if (!overwritten.empty())
      return CommandLineMistake("-o " + outputPath + " would overwrite " + overwritten + " of " +
                                scenarioPath);
  }
  try {
    const Scenario scenario = LoadScenario(scenarioPath);
    const RecordingWholeness whole = CheckRecordingWhole(scenario, partial);
    // The note goes to stderr to keep the JSON lines on stdout unmixed. It can appear without
    // ending the run; endsEarly alone decides that.
    if (!whole.note.empty()) std::fprintf(stderr, "%s\n", whole.note.c_str());
    if (whole.endsEarly) return 1;
    std::ofstream file;
    // Opened only after the scenario has loaded and passed the check, so a bad scenario leaves an
    // existing output file untouched.
    if (!outputPath.empty()) {
      file.open(outputPath, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "reveriscape-sim: %s: %s\n", PrintableText(outputPath).c_str(),
                     std::strerror(errno));
        return 1;
      }
    }
    std::ostream& out = outputPath.empty() ? std::cout : file;
    // Declared before the runner so that it is destroyed after it: parts holds a bare pointer to
    // the overlay writer that presentation owns.
    const SimPresentation presentation;
    ScenarioRunner runner(scenario, out, presentation.parts);
    const int status = runner.Run();
    // Flushing first brings out errors still hidden in the buffer, such as a full disk, so the
    // test below sees them.
    out.flush();
    if (!out) {
      std::fprintf(stderr, "reveriscape-sim: cannot write the output\n");
      return 1;
    }
    // A failed run keeps its own status and skips the comparison of end states.
    if (status != 0) return status;
    // A recording with its final state beside it must end in that state.
    const std::string differs = CheckRecordedEnd(scenarioPath, runner.FinalState());
    if (!differs.empty()) {
      std::fprintf(stderr, "%s\n", differs.c_str());
      return 1;
    }
    return 0;
  } catch (const ScenarioError& e) {
    // Printed as it stands, whereas the handler below adds the program's name and words the
    // failure through FailureText.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reveriscape-sim: %s\n",
                 PrintableText(FailureText(e, "run the scenario")).c_str());
    return 1;
  }
}
