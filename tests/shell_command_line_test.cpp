#include <gtest/gtest.h>

#include <vector>

#include "5_shell/command_line.h"

namespace {
using Outcome = ParsedCommandLine::Outcome;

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
  EXPECT_EQ(Parse({"--window", "--window"}).outcome, Outcome::Run);
  EXPECT_EQ(Parse({"--record", "a.scn"}).options.record, "a.scn");
  EXPECT_EQ(Parse({"--record=b.scn"}).options.record, "b.scn");
  const ParsedCommandLine p = Parse({"--play", "c.scn", "--state", "out.json", "--window"});
  EXPECT_EQ(p.outcome, Outcome::Run);
  EXPECT_EQ(p.options.play, "c.scn");
  EXPECT_EQ(p.options.state, "out.json");
  EXPECT_EQ(Parse({"--timedemo=d.scn", "--state=o"}).options.timedemo, "d.scn");
  const ParsedCommandLine t = Parse({"--plot", "times.svg", "--timedemo", "d.scn"});
  EXPECT_EQ(t.outcome, Outcome::Run);
  EXPECT_EQ(t.options.plot, "times.svg");
  EXPECT_EQ(Parse({"--timedemo", "d.scn", "--plot=T.SVG"}).options.plot, "T.SVG");
}

TEST(CommandLine, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(Parse({"--help"}).outcome, Outcome::Help);
  EXPECT_EQ(Parse({"-h"}).outcome, Outcome::Help);
  EXPECT_EQ(Parse({"--window", "--version"}).outcome, Outcome::Version);
  EXPECT_NE(UsageText().find("usage: reveriscape"), std::string::npos);
  EXPECT_NE(UsageText().find("--plot FILE"), std::string::npos);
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
      {"--plot", "t.svg"},  // a plot only of a timedemo's frames
      {"--play", "a", "--plot", "t.svg"},
      {"--timedemo", "a", "--plot"},
      {"--timedemo", "a", "--plot", "t.png"},  // only SVG is drawn
      {"--timedemo", "a", "--plot", "svg"},
  };
  for (const auto& args : bad) {
    const ParsedCommandLine r = Parse(args);
    EXPECT_EQ(r.outcome, Outcome::Error) << args[0];
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}
}  // namespace
