// reveriscape on Windows: the main block. The game is a windowed program,
// so a double click opens no console; started from one, what it prints
// goes there, and where nobody would read a bad command line it is shown in
// a box as well.
#include <cstdio>
#include <string>

#include "5_shell/command_line.h"
#include "5_shell/sdl/game_main.h"
#include "6_hosts/windows/console_output.h"

int main(int argc, char** argv) {
  const bool printedIsRead = ConnectStartingConsole();
  const ParsedCommandLine cl = ParseCommandLine(argc, argv);
  switch (cl.outcome) {
    case ParsedCommandLine::Outcome::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case ParsedCommandLine::Outcome::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case ParsedCommandLine::Outcome::Error: {
      const std::string line = "reveriscape: " + cl.error + " (try 'reveriscape --help')";
      std::fprintf(stderr, "%s\n", line.c_str());
      if (!printedIsRead) ShowErrorBox("reveriscape", line);
      return 2;
    }
    case ParsedCommandLine::Outcome::Run:
      break;
  }
  return RunGame(cl.options);
}
