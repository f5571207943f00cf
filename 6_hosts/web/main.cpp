// reveriscape in a web page: the main block. The page starts it once the
// player has clicked or pressed a key (browsers only let sound start then),
// with the desktop's command line (--play FILE --state FILE for a replay).
// The page's loop calls one pass of the game's message loop at a time; the
// pass itself says when the next one is due.
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "1_platform/application.h"
#include "1_platform/printable_text.h"
#include "5_shell/command_line.h"
#include "5_shell/main_form.h"
#include "5_shell/scenario/state_line.h"
#include "5_shell/sdl/game_main.h"
#include "5_shell/sdl/sdl_event_source.h"

namespace {
SteppedGame* g_game = nullptr;
std::string g_statePath;
bool g_firstFrameTold = false;

// Tells the page the game has ended, with its final state line when a
// replay wrote one (the console gets it as "STATE <line>").
void ReportEnd(int status) {
  if (!g_statePath.empty()) {
    std::ifstream in(g_statePath, std::ios::binary);
    std::string line;
    if (std::getline(in, line) && !line.empty()) std::printf("STATE %s\n", line.c_str());
  }
  std::fflush(stdout);
  std::fflush(stderr);
  EM_ASM(
      {
        if (Module.gameEnded) Module.gameEnded($0);
      },
      status);
}

// A frame due at a millisecond starts anywhere within it, and a frame in
// the next one has lost a millisecond. Browser timers take whole
// milliseconds and come a little late: a wait asks for the timer at the
// whole millisecond above its wake time, or below when that lands too close
// to the next one; what is left then, less than half a millisecond, passes
// in messages to ourselves, which come back at once. A timer chain of
// straight-back timers would be held to 4 ms by the browser; messages are not.
EM_JS(void, StartPageLoop, (), {
  const channel = new MessageChannel();
  function pass() {
    const wake = Module._reveriscape_pass();
    if (wake < 0) return;
    const wait = wake - performance.now();
    const up = Math.ceil(wait);
    if (wait < 0.4) {
      channel.port2.postMessage(0);
    } else {
      setTimeout(pass, up - wait > 0.6 && up > 1 ? up - 1 : up);
    }
  }
  channel.port1.onmessage = pass;
  channel.port2.postMessage(0);
});

// One pass; the page time of the next one (0: straight away), or -1 once
// the game has ended.
double Pass() {
  g_game->Step();
  const double wake = TakePageWakeTime();
  const FrameTimer* timer = Application.timer;
  if (!g_firstFrameTold && timer && (timer->FramesInPeriod() > 0 || timer->MeasuredFps() > 0)) {
    g_firstFrameTold = true;
    EM_ASM({
      if (Module.firstFrame) Module.firstFrame();
    });
  }
  if (!g_game->Ended()) return wake;
  const int status = g_game->Finish();
  delete g_game;
  g_game = nullptr;
  ReportEnd(status);
  return -1;
}
}  // namespace

// For the page's tests and benches: the game's state line now (as the
// headless driver prints it, frame and lag left at 0) and its frame rate.
extern "C" EMSCRIPTEN_KEEPALIVE const char* reveriscape_state() {
  static std::string line;
  line = Form1 ? StateLine(*Form1, 0, 0) : std::string();
  return line.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double reveriscape_pass() { return Pass(); }

extern "C" EMSCRIPTEN_KEEPALIVE int reveriscape_fps() {
  return Application.timer ? Application.timer->MeasuredFps() : 0;
}

int main(int argc, char** argv) {
  const ParsedCommandLine cl = ParseCommandLine(argc, argv);
  if (cl.outcome != ParsedCommandLine::Outcome::Run) {
    std::fprintf(stderr, "reveriscape: %s\n", PrintableText(cl.error).c_str());
    ReportEnd(2);
    return 2;
  }
  GameOptions options = cl.options;
  options.screen = GameOptions::Screen::Window;  // the page owns full screen
  g_statePath = options.state;
  g_game = new SteppedGame(options);  // a replay runs to its end in here
  if (g_game->Ended()) {
    const int status = g_game->Finish();
    delete g_game;
    g_game = nullptr;
    ReportEnd(status);
    return status;
  }
  StartPageLoop();
  return 0;
}
