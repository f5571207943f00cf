// reveriscape: the main block.
#include <cstdio>

#include "5_shell/command_line.h"
#include "5_shell/sdl/game_main.h"

int main(int argc, char** argv) {
  const ParsedCommandLine cl = ParseCommandLine(argc, argv);
  switch (cl.outcome) {
    case ParsedCommandLine::Outcome::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case ParsedCommandLine::Outcome::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case ParsedCommandLine::Outcome::Error:
      std::fprintf(stderr, "reveriscape: %s (try 'reveriscape --help')\n", cl.error.c_str());
      return 2;
    case ParsedCommandLine::Outcome::Run:
      break;
  }
  return RunGame(cl.options);
}
