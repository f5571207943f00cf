#pragma once
// The game's command line: how the window starts, and the demo options
// (record a game, play one back at its pace or as fast as the window allows).
#include <optional>
#include <string>

#include "1_platform/scale_mode.h"

struct GameOptions {
  enum class Screen { Default, Window, FullScreen };
  Screen screen = Screen::Default;
  std::string record;    // --record FILE: write the game as a scenario
  std::string play;      // --play FILE: show a recording at its pace
  std::string timedemo;  // --timedemo FILE: show a recording as fast as possible
  std::string state;     // --state OUT: the final state line of --play/--timedemo
  bool partial = false;  // --partial: replay a recording cut short as far as it goes
  std::string plot;      // --plot FILE: the timedemo's frame times as an SVG picture
  // How the canvas fills the window; unset: the game's default.
  std::optional<ScaleMode> scaling;
};

struct ParsedCommandLine {
  enum class Outcome { Run, Help, Version, Error };
  Outcome outcome = Outcome::Run;
  GameOptions options;
  std::string error;  // for Error: what was wrong, one line
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// "usage: reveriscape [OPTION]..." and one line per option.
std::string UsageText();
// Where "sound.dxg" is looked for, in order, as --help and the manual say.
std::string SoundSearchText();
std::string VersionText();

// What every host's main block does with its command line before the game:
// prints the help or the version (status 0), or the error line and the
// usage line to standard error (status 2), which it also hands back in
// *errorLine for a host whose standard error nobody may read. Nothing:
// start the game.
std::optional<int> AnswerCommandLine(const ParsedCommandLine& cl, std::string* errorLine = nullptr);
