// How the desktop knows the game's window: by its title and by the shield
// icon built into the game, which the window list and Alt+Tab show.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "tests/window/game_window_driver.h"

namespace {
using namespace std::chrono_literals;

class WindowIdentity : public GameWindowTest {};

TEST_F(WindowIdentity, TitleIsTheGamesAndTheIconIsTheShield) {
  ASSERT_NO_FATAL_FAILURE(StartGameAndWaitForFrames());
  const std::string id = WindowId();
  EXPECT_EQ(Output("xprop -id " + id + " -notype _NET_WM_NAME"),
            "_NET_WM_NAME = \"reveriscape\"\n");

  // Width, height, then one ARGB word a pixel.
  std::string words = Output("xprop -id " + id + " -notype 32c _NET_WM_ICON");
  ASSERT_EQ(words.rfind("_NET_WM_ICON = ", 0), 0u) << "no icon on the window: " << words;
  for (char& c : words)
    if (c == ',') c = ' ';
  std::istringstream in(words.substr(words.find('=') + 1));
  unsigned long w = 0, h = 0;
  ASSERT_TRUE(in >> w >> h);
  std::vector<unsigned long> argb;
  for (unsigned long v; in >> v;) argb.push_back(v);
  ASSERT_GE(w, 32u);
  ASSERT_EQ(argb.size(), w * h);
  auto alpha = [&](unsigned long x, unsigned long y) { return argb[y * w + x] >> 24; };
  auto blue = [&](unsigned long x, unsigned long y) { return argb[y * w + x] & 0xFF; };
  auto red = [&](unsigned long x, unsigned long y) { return (argb[y * w + x] >> 16) & 0xFF; };
  EXPECT_EQ(alpha(0, h - 1), 0u) << "beside the shield's point the icon is see-through";
  EXPECT_EQ(alpha(w / 2, h / 2), 255u);
  EXPECT_GT(blue(w / 4, h / 2), red(w / 4, h / 2) + 60) << "the shield's field is blue";

  ASSERT_NO_FATAL_FAILURE(HoldKey("Escape", 500ms));
  ExpectCleanExitWithin(5s, "Escape");
}
}  // namespace
