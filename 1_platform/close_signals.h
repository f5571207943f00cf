#pragma once
// SIGINT and SIGTERM are close requests. SDL turns them into a quit event,
// but only from its start to its end; before and after, their default would
// kill the game mid-way. Holding them back there keeps every moment of the
// game's life an orderly one: held while SDL starts, they reach its handler
// once they are let go; held while it ends, they are moot, as the game is
// ending anyway. Main thread; nothing on Windows, where Ctrl+C is the C
// runtime's.
#include <csignal>

class CloseSignalsHeld {
 public:
  CloseSignalsHeld();
  // Lets them through, a waiting one first.
  ~CloseSignalsHeld();
  CloseSignalsHeld(const CloseSignalsHeld&) = delete;
  CloseSignalsHeld& operator=(const CloseSignalsHeld&) = delete;

  // Kept held for the rest of the process (a start that failed: the game
  // ends without ever handling them).
  void Keep() { keep_ = true; }

 private:
  bool keep_ = false;
#if !defined(_WIN32)
  sigset_t previous_{};
#endif
};

// Holds them back for good, for the game's last moments.
void HoldCloseSignalsForGood();

// A write on a connection that the other side has closed (the X server's,
// above all) raises SIGPIPE, whose default ends the game silently; ignored,
// the write fails instead and the game reports the lost display.
void IgnoreBrokenPipes();
