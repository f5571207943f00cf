#include "5_shell/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#ifndef REVERISCAPE_VERSION
#define REVERISCAPE_VERSION "0"
#endif

namespace {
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
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".svg";
}

ParsedCommandLine Fail(std::string why) {
  ParsedCommandLine r;
  r.outcome = ParsedCommandLine::Outcome::Error;
  r.error = std::move(why);
  return r;
}
}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine r;
  GameOptions& o = r.options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      r.outcome = ParsedCommandLine::Outcome::Help;
      return r;
    }
    if (arg == "--version") {
      r.outcome = ParsedCommandLine::Outcome::Version;
      return r;
    }
    if (arg == "--window" || arg == "--fullscreen") {
      const auto want =
          arg == "--window" ? GameOptions::Screen::Window : GameOptions::Screen::FullScreen;
      if (o.screen != GameOptions::Screen::Default && o.screen != want)
        return Fail("--window and --fullscreen exclude each other");
      o.screen = want;
      continue;
    }
    bool matched = false;
    for (const FileOption& f : kFileOptions) {
      const std::size_t n = std::strlen(f.name);
      if (arg.compare(0, n, f.name) != 0) continue;
      std::string value;
      if (arg.size() == n) {
        if (i + 1 >= argc) return Fail(std::string(f.name) + " needs a file name");
        value = argv[++i];
      } else if (arg[n] == '=') {
        value = arg.substr(n + 1);
      } else {
        continue;
      }
      if (value.empty()) return Fail(std::string(f.name) + " needs a file name");
      o.*f.field = value;
      matched = true;
      break;
    }
    if (!matched) return Fail("unknown argument '" + arg + "'");
  }
  const int demos = !o.record.empty() + !o.play.empty() + !o.timedemo.empty();
  if (demos > 1) return Fail("--record, --play and --timedemo exclude each other");
  if (!o.state.empty() && o.play.empty() && o.timedemo.empty())
    return Fail("--state goes with --play or --timedemo");
  if (!o.plot.empty() && o.timedemo.empty()) return Fail("--plot goes with --timedemo");
  if (!o.plot.empty() && !EndsInSvg(o.plot))
    return Fail("--plot draws an SVG picture: give it a file name ending in .svg");
  return r;
}

std::string UsageText() {
  return "usage: reveriscape [OPTION]...\n"
         "Steer the hero, pick up the weapon and beat the enemy.\n"
         "\n"
         "  --window          start in a window (Alt+Enter switches)\n"
         "  --fullscreen      start in full screen (the default)\n"
         "  --record FILE     record the game as a scenario for reveriscape-sim\n"
         "  --play FILE       show a recording at its recorded pace\n"
         "  --timedemo FILE   show a recording as fast as possible and print its figures\n"
         "  --state OUT       with --play or --timedemo: write the final state line to OUT\n"
         "  --plot FILE       with --timedemo: draw the frame times into FILE (an SVG picture)\n"
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "\n"
         "The game opens \"sound.dxg\" in the directory it is started from.\n";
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
      const std::string line = "reveriscape: " + cl.error + " (try 'reveriscape --help')";
      std::fprintf(stderr, "%s\n", line.c_str());
      if (errorLine) *errorLine = line;
      return 2;
    }
    case ParsedCommandLine::Outcome::Run:
      break;
  }
  return std::nullopt;
}
