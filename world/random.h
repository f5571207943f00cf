#pragma once
// The one random generator of the whole process, shared by the world
// builder, the hero, the enemy's turns and the sound threads. Draws are
// serialised so each one updates the seed and computes its result as one step.
#include <cstdint>
#include <functional>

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
