/*
 * Turns the argument list into options to run with, or into an outcome that ends the program.
 * ParseCommandLine reads the arguments once from left to right and checks which options go
 * together only after the last one, so their order does not matter for those checks. The first
 * error ends the parse. AnswerCommandLine then prints what the outcome calls for and gives an exit
 * status, or nothing when the game should start.
 */
#include "5_shell/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "1_platform/installed_place.h"
#include "1_platform/printable_text.h"
#include "5_shell/scenario/recorded_end.h"

#ifndef REVERISCAPE_VERSION
// Must be a quoted string when the build defines it, since VersionText joins it to text.
#define REVERISCAPE_VERSION "0"
#endif

namespace {
// Ties an option's name to the member that takes its value, so one loop in ParseCommandLine serves
// every row of the table.
struct FileOption {
  const char* name;
  std::string GameOptions::*field;
};
// clang-format off
constexpr FileOption kFileOptions[] = {
    {"--record", &GameOptions::record},
    {"--play", &GameOptions::play},
    {"--timedemo", &GameOptions::timedemo},
    {"--state", &GameOptions::state},
    {"--plot", &GameOptions::plot},
};
// clang-format on

bool EndsInSvg(const std::string& name) {
  // Without this test size() - 4 would wrap around for a short name and substr would throw.
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  // The cast matters because tolower is undefined for negative char values, which bytes beyond
  // ASCII can be. "A.SVG" passes as ".svg".
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".svg";
}

// Starts from an empty result, so the options read before the error are dropped.
ParsedCommandLine Fail(std::string why) {
  ParsedCommandLine r;
  r.outcome = ParsedCommandLine::Outcome::Error;
  r.error = std::move(why);
  return r;
}

// An option's value, from "NAME VALUE" or "NAME=VALUE"; nothing when argv[i]
// is not that option, an empty string when the value is missing.
std::optional<std::string> OptionValue(const char* name, int argc, const char* const* argv,
                                       int& i) {
  // A copy, because i may move on below.
  const std::string arg = argv[i];
  const std::size_t n = std::strlen(name);
  // Only a prefix test: "--playback" passes it for "--play", then falls through to nullopt because
  // the next character is neither the end nor '='.
  if (arg.compare(0, n, name) != 0) return std::nullopt;
  // Moving i here makes the caller's loop skip the value. At the end of the line i stays put and
  // the empty string reports the missing value.
  if (arg.size() == n) return i + 1 < argc ? std::string(argv[++i]) : std::string();
  if (arg[n] == '=') return arg.substr(n + 1);
  return std::nullopt;
}
}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine r;
  GameOptions& o = r.options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Returns before the combination checks, so "--record a --play b --help" still gives the help.
    // An unknown argument ahead of it is reported instead.
    if (arg == "--help" || arg == "-h") {
      r.outcome = ParsedCommandLine::Outcome::Help;
      return r;
    }
    if (arg == "--version") {
      r.outcome = ParsedCommandLine::Outcome::Version;
      return r;
    }
    if (arg == "--partial") {
      o.partial = true;
      continue;
    }
    if (arg == "--window" || arg == "--fullscreen") {
      const auto want =
          arg == "--window" ? GameOptions::Screen::Window : GameOptions::Screen::FullScreen;
      // Repeating the same choice is accepted; only a change of choice is an error.
      if (o.screen != GameOptions::Screen::Default && o.screen != want)
        return Fail("--window and --fullscreen exclude each other");
      o.screen = want;
      continue;
    }
    if (const auto mode = OptionValue("--scaling", argc, argv, i)) {
      o.scaling = ParseScaleMode(*mode);
      if (!o.scaling) return Fail("--scaling takes nearest, whole or sharp, not '" + *mode + "'");
      continue;
    }
    // A continue inside the inner loop would only go to the next table row, so the match is
    // carried out of it in this flag.
    bool matched = false;
    for (const FileOption& f : kFileOptions) {
      // May advance i, but arg still holds the option itself. The check below compares it with the
      // bare name to tell "NAME VALUE" from "NAME=VALUE".
      const auto value = OptionValue(f.name, argc, argv, i);
      if (!value) continue;
      if (value->empty()) return Fail(std::string(f.name) + " needs a file name");
      // "--record --window" forgot the name; --record=--window names the file.
      if (arg == f.name && value->size() > 1 && (*value)[0] == '-')
        return Fail(std::string(f.name) + " needs a file name, not '" + *value + "'");
      // A repeated option overwrites its earlier value, so the last one counts. A lone "-" also
      // gets here as a file name.
      o.*f.field = *value;
      matched = true;
      break;
    }
    if (!matched) return Fail("unknown argument '" + arg + "'");
  }
  // Each test counts as 0 or 1, so the sum is the number of these options given.
  const int demos = !o.record.empty() + !o.play.empty() + !o.timedemo.empty();
  if (demos > 1) return Fail("--record, --play and --timedemo exclude each other");
  if (!o.state.empty() && o.play.empty() && o.timedemo.empty())
    return Fail("--state goes with --play or --timedemo");
  if (o.partial && o.play.empty() && o.timedemo.empty())
    return Fail("--partial goes with --play or --timedemo");
  if (!o.state.empty()) {
    // Exactly one of the two is set by now: the checks above refuse both together, and refuse
    // --state with neither.
    const std::string& recording = o.play.empty() ? o.timedemo : o.play;
    const std::string overwritten = WhatOutputWouldOverwrite(o.state, recording);
    if (!overwritten.empty())
      return Fail("--state " + o.state + " would overwrite " + overwritten + " of " + recording);
  }
  if (!o.plot.empty() && o.timedemo.empty()) return Fail("--plot goes with --timedemo");
  if (!o.plot.empty() && !EndsInSvg(o.plot))
    return Fail("--plot draws an SVG picture: give it a file name ending in .svg");
  // The plot is written while its recording is the input, so it gets the same overwrite check as
  // --state. Only --timedemo can be the source here.
  if (!o.plot.empty()) {
    const std::string overwritten = WhatOutputWouldOverwrite(o.plot, o.timedemo);
    if (!overwritten.empty())
      return Fail("--plot " + o.plot + " would overwrite " + overwritten + " of " + o.timedemo);
  }
  return r;
}

std::string UsageText() {
  return "usage: reveriscape [OPTION]...\n"
         "Steer the hero, pick up the weapon and beat the enemy.\n"
         "\n"
         "  --window          start in a window (Alt+Enter switches)\n"
         "  --fullscreen      start in full screen (the default)\n"
         "  --scaling MODE    how the picture fills a screen less than twice its size:\n"
         "                    sharp (the default: even pixels, softened edges),\n"
         "                    nearest (uneven pixels) or whole (one to one, wider borders)\n"
         "  --record FILE     record the game as a scenario for reveriscape-sim\n"
         "  --play FILE       show a recording at its recorded pace\n"
         "  --timedemo FILE   show a recording as fast as possible and print its figures\n"
         "  --state OUT       with --play or --timedemo: write the final state line to OUT\n"
         "  --plot FILE       with --timedemo: draw the frame times into FILE (an SVG picture)\n"
         "  --partial         with --play or --timedemo: replay a recording that was cut\n"
         "                    short (it has no end mark) as far as it goes\n"
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "\n" +
         SoundSearchText();
}

std::string SoundSearchText() {
  const std::string data = InstalledDataDir();
  std::string text = "The sounds, \"sound.dxg\", are looked for where the game is started,\n";
  // With no installed data directory this step is left out, and the sentence still reads on from
  // the first line to the last.
  if (!data.empty()) text += "then in " + data + ",\n";
  text += "then beside the game's program; the first one found is played.\n";
  return text;
}

std::string VersionText() { return std::string("reveriscape ") + REVERISCAPE_VERSION + "\n"; }

std::optional<int> AnswerCommandLine(const ParsedCommandLine& cl, std::string* errorLine) {
  switch (cl.outcome) {
    case ParsedCommandLine::Outcome::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case ParsedCommandLine::Outcome::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case ParsedCommandLine::Outcome::Error: {
      // The arguments are the user's bytes: shown, never obeyed by the terminal.
      const std::string usage = UsageText();
      // Takes only the first line of the usage text, up to its newline, so the hint about --help
      // follows it on the same line.
      const std::string lines = "reveriscape: " + PrintableText(cl.error) + "\n" +
                                usage.substr(0, usage.find('\n')) + " (try 'reveriscape --help')";
      // Passed as an argument, not as the format, so a percent sign typed by the user is printed
      // as it is. The final newline is added here and is not part of errorLine.
      std::fprintf(stderr, "%s\n", lines.c_str());
      if (errorLine) *errorLine = lines;
      return 2;
    }
    case ParsedCommandLine::Outcome::Run:
      break;
  }
  return std::nullopt;
}
