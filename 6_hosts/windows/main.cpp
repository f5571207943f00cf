// reveriscape on Windows: the main block. The game is a windowed program,
// so a double click opens no console; started from one, what it prints
// goes there, and where nobody would read a bad command line it is shown in
// a box as well.
#include <string>

#include "5_shell/command_line.h"
#include "5_shell/sdl/game_main.h"
#include "6_hosts/windows/console_output.h"

int main(int argc, char** argv) {
  const bool printedIsRead = ConnectStartingConsole();
  const ParsedCommandLine cl = ParseCommandLine(argc, argv);
  std::string errorLine;
  if (const auto status = AnswerCommandLine(cl, &errorLine)) {
    if (!errorLine.empty() && !printedIsRead) ShowErrorBox("reveriscape", errorLine);
    return *status;
  }
  return RunGame(cl.options);
}
