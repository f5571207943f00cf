#include "5_shell/scenario/sound_draw_settle.h"

#include <thread>

#include "2_world/random.h"

SideDrawGate GeneratorSideDraws() { return {SideDrawArrivals, GrantSideDraws}; }

void SettleSoundDraws(uint64_t started, const SideDrawGate& gate) {
  while (true) {
    // The arrivals are counted before the grant: a thread that comes in
    // between is not granted now, and must not be taken for one that was,
    // or it would draw a frame late.
    const uint64_t arrived = gate.arrivals();
    gate.grant();
    if (arrived >= started) return;
    std::this_thread::yield();  // a thread just started is on its way to its draw
  }
}
