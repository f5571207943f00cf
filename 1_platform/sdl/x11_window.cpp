#include "1_platform/sdl/x11_window.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "1_platform/application.h"

#if defined(REVERISCAPE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#endif
#if defined(REVERISCAPE_X11) && defined(__linux__)
#include <sys/socket.h>
#endif

namespace {
std::atomic<bool> windowLost{false};
std::atomic<int> lostErrorCode{0};  // 0: the window was destroyed

[[maybe_unused]] void EndLoopForLostWindow(int errorCode) {  // X11 only
  if (windowLost.exchange(true)) return;
  lostErrorCode = errorCode;
  Application.Terminate();
}
}  // namespace

bool GameWindowLost() { return windowLost; }

namespace {
std::string GameWindowLostMessage();
}

void LeaveLostWindow() {
  std::fprintf(stderr, "%s\n", GameWindowLostMessage().c_str());
  std::fflush(nullptr);
  _exit(1);
}

#if !defined(REVERISCAPE_X11)

bool XServerOffersDirectRendering(SDL_Window*) { return true; }
bool WindowManagerRuns(SDL_Window*) { return true; }
int XServerProcess(SDL_Window*) { return 0; }
void WatchX11Display(SDL_Window*) {}
void SettleX11Display() {}
void EndX11Watch() {}
void BeginShowingGameWindow(SDL_Window* window) { SDL_ShowWindow(window); }
void FinishShowingGameWindow(SDL_Window*) {}
namespace {
std::string GameWindowLostMessage() { return "reveriscape: lost the display"; }
}  // namespace

#else

namespace {
// The X display and window under an SDL window; false off X.
bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

Display* X11DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  return X11Info(window, info) ? info.info.x11.display : nullptr;
}
}  // namespace

bool XServerOffersDirectRendering(SDL_Window* window) {
  Display* display = X11DisplayOf(window);
  if (!display) return true;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(display, "DRI2", &opcode, &event, &error);
}

bool WindowManagerRuns(SDL_Window* window) {
  Display* display = X11DisplayOf(window);
  if (!display) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, XDefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) == Success &&
      items > 0;
  if (data) XFree(data);
  return found;
}

int XServerProcess(SDL_Window* window) {
#if defined(__linux__)
  Display* display = X11DisplayOf(window);
  if (!display) return 0;
  // The peer of a local (Unix-domain) socket is the process that listens
  // on it: the X server. A server in another process namespace shows as 0.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return 0;
  return peer.pid;
#else
  (void)window;
  return 0;
#endif
}

namespace {
pid_t watchingProcess = 0;
SDL_Window* sdlWindow = nullptr;  // none once the game has let go of it
Display* watchedDisplay = nullptr;
// The X window under the game's SDL window; SDL may replace it while it
// sets up rendering, so it is looked up again whenever a window goes.
std::atomic<Window> gameWindow{0};

Window CurrentXWindow() {
  SDL_SysWMinfo info;
  return X11Info(sdlWindow, info) ? info.info.x11.window : 0;
}

// Any thread, any time: Xlib calls this when it can no longer talk to the
// server. It must not return, and nothing may run the exit handlers while
// other threads still wait on what they would destroy, so the process ends
// here; the line is written in one call so it cannot be torn.
int OnConnectionLost(Display* display) {
  static std::atomic<bool> reported{false};
  if (getpid() == watchingProcess && !reported.exchange(true)) {
    char line[256];
    const char* name = display ? XDisplayString(display) : "";
    const int n = std::snprintf(line, sizeof line,
                                "reveriscape: lost the display %s (the connection to the X "
                                "server was closed)\n",
                                name ? name : "");
    if (n > 0) (void)!write(STDERR_FILENO, line, std::min<size_t>(n, sizeof line - 1));
    _exit(1);
  }
  if (getpid() != watchingProcess) _exit(1);  // a message box's own process
  for (;;) pause();                           // the thread that reported ends the process
}

// Any thread: an X error. A window or drawable error on the game's window
// means that it is gone; the game then ends as it would by "exit", with a
// failure status.
int OnXError(Display*, XErrorEvent* error) {
  const bool onOurWindow = error->resourceid == gameWindow;
  if (onOurWindow && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    EndLoopForLostWindow(error->error_code);
    return 0;
  }
  // Anything else is the window system refusing a single request, often
  // one about a window of another program that has just gone; the game
  // goes on, as it does when a request of its own comes to nothing.
  return 0;
}

// Main thread, as events come in: the window's own notice that another
// program destroyed it, which reaches us even while no frame runs.
int WatchForDestroyedWindow(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT || !event->syswm.msg ||
      event->syswm.msg->subsystem != SDL_SYSWM_X11)
    return 1;
  const XEvent& x = event->syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify || !sdlWindow) return 1;
  gameWindow = CurrentXWindow();
  if (x.xdestroywindow.window == gameWindow) EndLoopForLostWindow(0);
  return 1;
}
}  // namespace

void WatchX11Display(SDL_Window* window) {
  sdlWindow = window;
  gameWindow = CurrentXWindow();
  if (!gameWindow || watchingProcess == getpid()) return;
  watchingProcess = getpid();
  watchedDisplay = X11DisplayOf(window);
  XSetIOErrorHandler(OnConnectionLost);
  XSetErrorHandler(OnXError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(WatchForDestroyedWindow, nullptr);
}

void SettleX11Display() {
  if (!watchedDisplay || !sdlWindow) return;
  XSync(watchedDisplay, False);
  SDL_PumpEvents();  // a destroy notice, to the watch
}

void EndX11Watch() {
  sdlWindow = nullptr;
  if (watchedDisplay) XSync(watchedDisplay, False);
}

namespace {
// Long enough for any window manager at work, as a player would wait.
constexpr Uint32 kMapWaitMs = 5000;
constexpr Uint32 kMapPollMs = 2;
}  // namespace

void BeginShowingGameWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) {
    SDL_ShowWindow(window);
    return;
  }
  XMapRaised(info.info.x11.display, info.info.x11.window);
  XFlush(info.info.x11.display);
}

void FinishShowingGameWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  // SDL marks the window shown when its events bring the map notice; its
  // own SDL_ShowWindow is then nothing more to do. Pumping also runs the
  // destroy watch and turns SIGINT and SIGTERM into a quit event.
  const Uint32 start = SDL_GetTicks();
  auto shown = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0; };
  while (!shown() && !windowLost && SDL_GetTicks() - start < kMapWaitMs) {
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) return;
    if (!shown()) SDL_Delay(kMapPollMs);
  }
  if (!shown() || windowLost) return;
  // With no window manager nobody gives the window the keyboard, as SDL
  // does on its own way to show it.
  if (!WindowManagerRuns(window)) {
    XSetInputFocus(display, xwindow, RevertToNone, CurrentTime);
    XFlush(display);
  }
}

namespace {
std::string GameWindowLostMessage() {
  const int code = lostErrorCode;
  std::string line = "reveriscape: lost the display (the game's window was destroyed";
  if (code == BadWindow) line += ": BadWindow";
  if (code == BadDrawable) line += ": BadDrawable";
  return line + ")";
}

}  // namespace

#endif

void ShowGameWindow(SDL_Window* window) {
  BeginShowingGameWindow(window);
  FinishShowingGameWindow(window);
}
