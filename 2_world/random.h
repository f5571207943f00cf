#pragma once
// The one random generator of the whole process, shared by the world
// builder, the hero, the enemy's turns and the sound threads. Draws are
// serialised so each one updates the seed and computes its result as one step.
#include <cstdint>
#include <functional>
#include <vector>

// seed := seed * 134775813 + 1; returns the high 32 bits of seed * n.
// A whole number from 0 to n - 1 (0 for n <= 0).
int32_t RandomBelow(int32_t n);

// Sets the seed from the reseed source (the high-resolution counter).
void ReseedRandom();

uint32_t RandomSeed();
void SetRandomSeed(uint32_t seed);

// Where ReseedRandom reads its value; the default reads a monotonic
// nanosecond counter. Tests and the headless driver replace it.
void SetReseedSource(std::function<uint32_t()> source);
// What the default source reads now.
uint32_t CounterReseedValue();

// The generator's history, so a recorded game can be replayed draw for draw
// although a pick-up sound draws on a thread of its own, at whatever moment
// that thread gets to run. Every draw and every reseed is one step, numbered
// from 1. "Side draws" are those made on any thread but the one that set up
// the observer or the plan below (the main thread).

// Seed 0 and no steps yet, as when the process starts.
void ResetRandomHistory();
uint64_t RandomStepCount();

// Recording: tells `observer` the step number of every side draw, from the
// drawing thread. Null stops it.
void SetSideDrawObserver(std::function<void(uint64_t step)> observer);

// Replay: the k-th side draw from now on is step plan[k] (the numbers rise).
// The main thread makes each of those steps on the side thread's behalf as
// soon as the history reaches it, and the side thread, which waits for it,
// takes its result from that step's seed. A side draw beyond the plan waits
// until the main thread grants it.
void BeginSideDrawPlan(std::vector<uint64_t> plan);
// Main thread: makes the steps of the side draws waiting beyond the plan.
void GrantSideDraws();
// Side draws that have come to the generator since the plan began.
uint64_t SideDrawArrivals();
// Waiting side draws are made at once, and later ones draw as usual.
void EndSideDrawPlan();
