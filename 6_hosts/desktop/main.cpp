// reveriscape: the main block.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "1_platform/start_trace.h"
#include "5_shell/command_line.h"
#include "5_shell/sdl/game_main.h"

int main(int argc, char** argv) {
#if defined(M_ARENA_MAX)  // glibc
  // The game's other threads (enemy turns, sounds, SDL's own) allocate
  // little: one shared arena beside the main one spares each thread a heap
  // of its own, pages that would stay resident for the whole game.
  mallopt(M_ARENA_MAX, 2);
#endif
  StartStep("main");
  const ParsedCommandLine cl = ParseCommandLine(argc, argv);
  if (const auto status = AnswerCommandLine(cl)) return *status;
  return RunGame(cl.options);
}
