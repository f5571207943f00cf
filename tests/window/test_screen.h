#pragma once
// The X display the window tests run on: never the player's own, whatever
// DISPLAY says, so no window or key press of theirs lands on a desktop.
// tools/test.sh hands over the server it started for the whole run
// (REVERISCAPE_TEST_SCREEN=":N PID"); without it the test program starts
// one of its own (1280 x 800, openbox) at the first test that needs it.
// REVERISCAPE_TEST_HOST_DISPLAY=1 runs them on DISPLAY as it is.
#include <string>

struct TestScreen {
  enum class State { Up, Unavailable, Broken };
  State state = State::Up;
  std::string why;  // when not up
};

class XServer;

// Makes DISPLAY the tests' screen, checked still running and still ours.
// Unavailable: the test skips (no Xvfb); Broken: the test fails.
TestScreen UseTestScreen();
// A screen one test starts for itself (PrivateScreen) takes the shared
// one's place while it runs; nullptr gives the place back.
void SetScreenOfThisTest(const XServer* server);
