#pragma once
// The main block on SDL: the window, the form and the message loop.
// Returns the process's exit status.
#include <memory>

#include "5_shell/command_line.h"

int RunGame(const GameOptions& options = {});

// The same game for a host whose own loop calls back once per pass (the
// browser's frames): the constructor opens the window and shows the form
// (a recording to play runs to its end right there), each Step is one pass
// of the message loop, and Finish lets go of the form and gives the exit
// status. RunGame is these with a loop of its own.
class SteppedGame {
 public:
  explicit SteppedGame(const GameOptions& options);
  ~SteppedGame();
  SteppedGame(const SteppedGame&) = delete;
  SteppedGame& operator=(const SteppedGame&) = delete;

  bool Ended() const;
  void Step();
  int Finish();

 private:
  struct Parts;
  int Start(const GameOptions& options);
  std::unique_ptr<Parts> parts_;
};
