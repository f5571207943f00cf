/*
 * Hands argument lists to ParseCommandLine and checks the outcome, options and error text that
 * come back, plus the usage and version texts. Most tests are tables of short command lines that
 * touch no files. The last two need real files and links on disk, because they check that an
 * output path is recognised as an existing input under another spelling or link.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "5_shell/command_line.h"

namespace {
using Outcome = ParsedCommandLine::Outcome;

// Takes the vector by value so the program name can go in front as argv[0]: Parse({"--window"})
// calls with a count of 2. Unlike main's argv, the array has no null pointer at its end, so the
// parser must stop by the count.
ParsedCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "reveriscape");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, NoArgumentsRunsAsBefore) {
  const ParsedCommandLine r = Parse({});
  EXPECT_EQ(r.outcome, Outcome::Run);
  EXPECT_EQ(r.options.screen, GameOptions::Screen::Default);
  EXPECT_TRUE(r.options.record.empty() && r.options.play.empty() && r.options.timedemo.empty());
}

TEST(CommandLine, WindowAndDemoOptions) {
  EXPECT_EQ(Parse({"--window"}).options.screen, GameOptions::Screen::Window);
  EXPECT_EQ(Parse({"--fullscreen"}).options.screen, GameOptions::Screen::FullScreen);
  // Repeating the same screen option is accepted; only the two different ones together are an
  // error, as the table of mistakes below shows.
  EXPECT_EQ(Parse({"--window", "--window"}).outcome, Outcome::Run);
  EXPECT_EQ(Parse({"--record", "a.scn"}).options.record, "a.scn");
  EXPECT_EQ(Parse({"--record=b.scn"}).options.record, "b.scn");
  const ParsedCommandLine p = Parse({"--play", "c.scn", "--state", "out.json", "--window"});
  EXPECT_EQ(p.outcome, Outcome::Run);
  EXPECT_EQ(p.options.play, "c.scn");
  EXPECT_EQ(p.options.state, "out.json");
  EXPECT_EQ(Parse({"--timedemo=d.scn", "--state=o"}).options.timedemo, "d.scn");
  // --plot comes before the --timedemo it depends on, so that dependency can only be judged once
  // every argument has been read.
  const ParsedCommandLine t = Parse({"--plot", "times.svg", "--timedemo", "d.scn"});
  EXPECT_EQ(t.outcome, Outcome::Run);
  EXPECT_EQ(t.options.plot, "times.svg");
  // The .svg ending is matched without regard to case, but the name is kept as typed.
  EXPECT_EQ(Parse({"--timedemo", "d.scn", "--plot=T.SVG"}).options.plot, "T.SVG");
}

TEST(CommandLine, ScalingNamesAModeOrLeavesItToTheGame) {
  // An empty optional keeps "not asked for" distinct from each real mode.
  EXPECT_FALSE(Parse({}).options.scaling.has_value());
  EXPECT_EQ(Parse({"--scaling", "sharp"}).options.scaling, ScaleMode::Sharp);
  EXPECT_EQ(Parse({"--scaling=whole"}).options.scaling, ScaleMode::Whole);
  EXPECT_EQ(Parse({"--window", "--scaling", "nearest"}).options.scaling, ScaleMode::Nearest);
  // The last --scaling wins, where conflicting screen options fail.
  EXPECT_EQ(Parse({"--scaling", "whole", "--scaling", "sharp"}).options.scaling, ScaleMode::Sharp);
  const ParsedCommandLine bad = Parse({"--scaling", "bilinear"});
  EXPECT_EQ(bad.outcome, Outcome::Error);
  EXPECT_NE(bad.error.find("nearest, whole or sharp"), std::string::npos) << bad.error;
  EXPECT_NE(UsageText().find("--scaling MODE"), std::string::npos);
}

TEST(CommandLine, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(Parse({"--help"}).outcome, Outcome::Help);
  EXPECT_EQ(Parse({"-h"}).outcome, Outcome::Help);
  EXPECT_EQ(Parse({"--window", "--version"}).outcome, Outcome::Version);
  EXPECT_NE(UsageText().find("usage: reveriscape"), std::string::npos);
  EXPECT_NE(UsageText().find("--plot FILE"), std::string::npos);
  // rfind from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(VersionText().rfind("reveriscape ", 0), 0u);
}

TEST(CommandLine, MistakesAreOneLineErrors) {
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},
      {"play.scn"},
      {"--record"},
      {"--record="},
      {"--recordx"},
      {"--window", "--fullscreen"},
      {"--record", "a", "--play", "b"},
      {"--state", "out"},
      {"--record", "a", "--state", "out"},
      {"--scaling"},
      {"--scaling="},
      {"--scaling", "Sharp"},
      {"--scalingx"},
      // A value that looks like an option is a forgotten file name.
      {"--record", "--window"},
      {"--play", "-h"},
      {"--timedemo", "d.scn", "--state", "--window"},
      {"--partial", "--window"},
      {"--plot", "t.svg"},  // a plot only of a timedemo's frames
      {"--play", "a", "--plot", "t.svg"},
      {"--timedemo", "a", "--plot"},
      {"--timedemo", "a", "--plot", "t.png"},  // only SVG is drawn
      {"--timedemo", "a", "--plot", "svg"},
  };
  for (const auto& args : bad) {
    const ParsedCommandLine r = Parse(args);
    // args[0] labels a failure, so every row of the table needs at least one argument.
    EXPECT_EQ(r.outcome, Outcome::Error) << args[0];
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, AFileNamedLikeAnOptionIsNamedWithEqualsOrAPath) {
  // After an equals sign the value is taken as it stands, dashes included; as a separate argument,
  // a lone "-" still passes as a name.
  EXPECT_EQ(Parse({"--record=--window"}).options.record, "--window");
  EXPECT_EQ(Parse({"--record", "./--window"}).options.record, "./--window");
  EXPECT_EQ(Parse({"--record", "-"}).options.record, "-");
  EXPECT_TRUE(Parse({"--play", "c.scn", "--partial"}).options.partial);
}

// The final state written must not replace what the replay is judged by:
// the recording or its final state, by whatever name or link.
TEST(CommandLine, TheStateOutputIsNeverTheRecordingOrItsState) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::path(::testing::TempDir()) / ("cl_state_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The parser is given only the recording's name, so it must derive this same name itself:
  // rec.scn gives rec.scn.state.
  const std::string rec = (dir / "rec.scn").string(), state = rec + ".state";
  // The temporary stream closes at the end of the statement, so the file exists before the links
  // are made.
  std::ofstream(rec) << "frames 1\n";
  std::ofstream(state) << "{}\n";
  // A hard link has a path of its own that resolves to nothing else, so comparing paths, even
  // resolved ones, would miss it; the files' identity must be compared.
  fs::create_hard_link(state, dir / "hard.json");
  fs::create_symlink(rec, dir / "soft.scn");
  const std::string overwrites = " would overwrite ";
  const struct {
    std::string out, what;
  } cases[] = {
      {state, "its final state"},
      {rec, "the recording"},
      {(dir / "." / "rec.scn").string(), "the recording"},
      {(dir / "hard.json").string(), "its final state"},
      {(dir / "soft.scn").string(), "the recording"},
      {(dir / "other.json").string(), ""},  // not there yet: written afresh
  };
  for (const auto& c : cases) {
    for (const char* mode : {"--play", "--timedemo"}) {
      const ParsedCommandLine r = Parse({mode, rec.c_str(), "--state", c.out.c_str()});
      if (c.what.empty()) {
        EXPECT_EQ(r.outcome, Outcome::Run) << c.out << ": " << r.error;
      } else {
        EXPECT_EQ(r.outcome, Outcome::Error) << c.out;
        // The message repeats the path as typed: the "/./" spelling stays in it.
        EXPECT_EQ(r.error, "--state " + c.out + overwrites + c.what + " of " + rec);
      }
    }
  }
  // Removes the symbolic link itself without following it.
  fs::remove_all(dir);
}
// Nor is the plot, should the recording's own name end in .svg.
TEST(CommandLine, ThePlotIsNeverTheRecording) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("cl_plot_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Both spellings end in .svg, so the ending check passes and the error can only come from the
  // overwrite check.
  const std::string rec = (dir / "rec.svg").string(), same = (dir / "." / "rec.svg").string();
  std::ofstream(rec) << "frames 1\n";
  const ParsedCommandLine r = Parse({"--timedemo", rec.c_str(), "--plot", same.c_str()});
  EXPECT_EQ(r.outcome, Outcome::Error);
  EXPECT_EQ(r.error, "--plot " + same + " would overwrite the recording of " + rec);
  const std::string other = (dir / "times.svg").string();
  EXPECT_EQ(Parse({"--timedemo", rec.c_str(), "--plot", other.c_str()}).outcome, Outcome::Run);
  fs::remove_all(dir);
}
}  // namespace
