#pragma once
// With REVERISCAPE_START_TRACE set, the game tells standard error when each
// step of its start is done ("reveriscape: start: STEP at NS ns", wall-clock
// nanoseconds as REVERISCAPE_FRAME_STATS gives the first frame's), so where
// start-up goes can be read from outside. Nothing is printed otherwise.
void StartStep(const char* step);
