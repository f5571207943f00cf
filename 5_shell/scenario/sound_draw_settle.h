#pragma once
// A sound thread draws its wave from the shared generator. A draw that the
// scenario places ("sound-draw") is made when the generator's history gets
// there; any other is made right after the frame or turn that started its
// thread, so it comes at the same place in every run.
#include <cstdint>
#include <functional>

// How the settle step sees the generator's side draws; the default is the
// generator itself. A test may arrive a draw between the two calls.
struct SideDrawGate {
  std::function<uint64_t()> arrivals;  // side draws that have come so far
  std::function<void()> grant;         // makes the steps of those waiting
};
SideDrawGate GeneratorSideDraws();

// Returns once every one of the `started` sound threads has come to its draw
// and been granted it.
void SettleSoundDraws(uint64_t started, const SideDrawGate& gate = GeneratorSideDraws());
