// reveriscape: the main block.
#include "1_platform/start_trace.h"
#include "5_shell/command_line.h"
#include "5_shell/sdl/game_main.h"

int main(int argc, char** argv) {
  StartStep("main");
  const ParsedCommandLine cl = ParseCommandLine(argc, argv);
  if (const auto status = AnswerCommandLine(cl)) return *status;
  return RunGame(cl.options);
}
