#include "1_platform/close_request_watch.h"

// On Windows the box is a dialog of the game's own thread, not a process of
// its own, and Ctrl+C in a console ends the game at once through the C
// runtime's default handler: nothing waits on the box, so nothing to watch.
CloseRequestWatch::CloseRequestWatch() : on_(true) {}  // nothing to watch, nothing missing
CloseRequestWatch::~CloseRequestWatch() = default;
void CloseRequestWatch::Watch() {}
void CloseRequestWatch::Undo() {}

void EndChildProcesses() {}
