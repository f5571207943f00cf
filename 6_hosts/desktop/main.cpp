// reveriscape: the main block.
#include "5_shell/command_line.h"
#include "5_shell/sdl/game_main.h"

int main(int argc, char** argv) {
  const ParsedCommandLine cl = ParseCommandLine(argc, argv);
  if (const auto status = AnswerCommandLine(cl)) return *status;
  return RunGame(cl.options);
}
