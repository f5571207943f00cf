/*
 * Picks the X display for a window test and points DISPLAY at it, trying sources in a fixed order:
 * a server set for the running test, the host's display on request, one handed over in the
 * environment, and last an Xvfb started here and shared by later calls. A source that is chosen
 * but fails its check ends the search; the next one is not tried. The program's own server lives
 * in a function-local static, which a test environment empties after the last test.
 */
#include "tests/window/test_screen.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "tests/window/game_window_driver.h"
#include "tests/window/x_server.h"

namespace {
std::unique_ptr<XServer>& OwnServer() {
  static std::unique_ptr<XServer> server;
  return server;
}

// Stops the program's own server once every test has run.
class StopOwnServer : public ::testing::Environment {
 public:
  void TearDown() override { OwnServer().reset(); }
};
// GoogleTest owns the registered environment and deletes it itself.
[[maybe_unused]] ::testing::Environment* const kStopOwnServer =
    ::testing::AddGlobalTestEnvironment(new StopOwnServer);

// An empty value counts as unset, so an empty REVERISCAPE_TEST_SCREEN leads on to the program's
// own server.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

TestScreen Broken(const std::string& why) { return {TestScreen::State::Broken, why}; }

const XServer* screenOfThisTest = nullptr;
}  // namespace

void SetScreenOfThisTest(const XServer* server) { screenOfThisTest = server; }

TestScreen UseTestScreen() {
  if (screenOfThisTest) {
    if (!screenOfThisTest->Alive())
      return Broken("the test's own X server on " + screenOfThisTest->Display() +
                    " no longer runs");
    setenv("DISPLAY", screenOfThisTest->Display().c_str(), 1);
    return {};
  }
  if (const char* host = Env("REVERISCAPE_TEST_HOST_DISPLAY"); host && std::string(host) == "1") {
    if (!Env("DISPLAY"))
      return {TestScreen::State::Unavailable, "REVERISCAPE_TEST_HOST_DISPLAY=1 but no DISPLAY"};
    return {};
  }
  if (const char* handed = Env("REVERISCAPE_TEST_SCREEN")) {
    std::istringstream words(handed);
    std::string display;
    pid_t pid = -1;
    // ":7 4321" gives display ":7" and pid 4321; a missing or non-numeric pid stops here.
    if (!(words >> display >> pid) || DisplayNumber(display) < 0)
      return Broken(std::string("REVERISCAPE_TEST_SCREEN is not \":N PID\": ") + handed);
    // Signal 0 delivers nothing and only tests that the process can be signalled.
    if (kill(pid, 0) != 0)
      return Broken("the tests' X server (pid " + std::to_string(pid) + ", " + display +
                    ") no longer runs");
    // A live pid is not enough, since another server may hold that display.
    const pid_t answering = ServerPidAt(DisplayNumber(display));
    if (answering != pid)
      return Broken("on " + display + " answers " +
                    (answering > 0 ? "pid " + std::to_string(answering) : "no server") +
                    ", not the tests' X server (pid " + std::to_string(pid) + ")");
    setenv("DISPLAY", display.c_str(), 1);
    return {};
  }
  std::unique_ptr<XServer>& own = OwnServer();
  if (!own) {
    if (!Shell("command -v Xvfb >/dev/null && command -v openbox >/dev/null"))
      return {TestScreen::State::Unavailable,
              "Xvfb and openbox are needed for a screen of the tests' own "
              "(or REVERISCAPE_TEST_HOST_DISPLAY=1 to use DISPLAY)"};
    own = std::make_unique<XServer>("1280x800", /*windowManager=*/true, std::vector<std::string>{},
                                    ::testing::TempDir() + "xvfb.log");
    if (!own->Problem().empty()) {
      // Taken before the reset, which leaves no server to ask; the next call then starts afresh.
      const std::string why = own->Problem();
      own.reset();
      return Broken(why);
    }
  }
  // A server that dies later is kept, not replaced, so following calls report Broken too.
  if (!own->Alive()) return Broken("the tests' X server on " + own->Display() + " no longer runs");
  setenv("DISPLAY", own->Display().c_str(), 1);
  return {};
}
