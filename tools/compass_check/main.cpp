// compass_check [HALF_WIDTH HALF_HEIGHT [THREADS]]
//
// Checks CompassFrame, which uses only IEEE 754's basic operations, against
// the formula it replaced, Round(1.1 * acos(dy / hypot(dx, dy))) with this
// host's C library, in three ways:
//   1. the sector bounds: the library formula's own step points, found by
//      bisection, must be the compiled-in bounds;
//   2. every double r within 2^24 steps of each bound gets the same frame
//      from CompassSector as from the library formula, on both sides;
//   3. every whole-number offset (dx, dy) with |dx| <= HALF_WIDTH and
//      |dy| <= HALF_HEIGHT (default 6000 by 3000) gets the same frame;
//   4. so do 10^8 offsets with fractions, drawn at random from that box
//      (the game's positions are whole numbers; this shows the rest).
// Meant to run on the host that recorded the golden runs. Exit status 1 when
// anything differs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "1_platform/rounding.h"
#include "4_units/compass_turn.h"
#include "tools/compass_check/library_compass.h"

namespace {

// Doubles in order as integers: neighbours differ by 1.
int64_t Key(double r) {
  int64_t b;
  std::memcpy(&b, &r, sizeof b);
  return b >= 0 ? b : -(b & INT64_MAX);
}
double FromKey(int64_t k) {
  const int64_t b = k >= 0 ? k : ((-k) | INT64_MIN);
  double r;
  std::memcpy(&r, &b, sizeof r);
  return r;
}

// The smallest r that the library formula gives a frame at least as near
// straight up as the k-th bound's upper frame.
double LibraryBound(bool right, int k) {
  auto upper = [&](double r) {
    const int32_t f = LibrarySector(r, right);
    return right ? f <= k : f >= 7 - k;
  };
  int64_t lo = Key(-1.0), hi = Key(1.0);
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (upper(FromKey(mid)) ? hi : lo) = mid;
  }
  return FromKey(hi);
}

struct Tally {
  int64_t offsets = 0, differing = 0, hypotApart = 0;
  // Per side (right, left): the new r nearest to a bound of that side.
  int64_t nearestUlps[2] = {INT64_MAX, INT64_MAX};
  double nearestDx[2] = {}, nearestDy[2] = {};
  double firstDx = 0, firstDy = 0;

  void Check(double x, double y, const double (&bounds)[2][3]) {
    ++offsets;
    const int32_t was = LibraryFrame(0, 0, x, -y, -1);
    const int32_t now = CompassFrame(0, 0, x, -y, -1);
    if (was != now && differing++ == 0) firstDx = x, firstDy = y;
    if (y == 0) return;
    const double h = std::sqrt(x * x + y * y);
    if (h != std::hypot(x, y)) ++hypotApart;
    const double r = y / h;
    const int side = x > 0 ? 0 : 1;
    for (double b : bounds[side]) {
      const int64_t d = std::llabs(Key(r) - Key(b));
      if (d < nearestUlps[side]) nearestUlps[side] = d, nearestDx[side] = x, nearestDy[side] = y;
    }
  }

  void Add(const Tally& s) {
    offsets += s.offsets;
    hypotApart += s.hypotApart;
    if (s.differing && !differing) firstDx = s.firstDx, firstDy = s.firstDy;
    differing += s.differing;
    for (int side = 0; side < 2; ++side)
      if (s.nearestUlps[side] < nearestUlps[side])
        nearestUlps[side] = s.nearestUlps[side], nearestDx[side] = s.nearestDx[side],
        nearestDy[side] = s.nearestDy[side];
  }

  void Print(const char* what) const {
    std::printf("%s: %lld checked, %lld frames differ", what, static_cast<long long>(offsets),
                static_cast<long long>(differing));
    if (differing) std::printf(" (first at %.17g, %.17g)", firstDx, firstDy);
    std::printf("\n  library hypot apart from the correctly rounded one: %lld\n",
                static_cast<long long>(hypotApart));
    for (int side = 0; side < 2; ++side)
      std::printf(
          "  nearest r to a bound, enemy to the %s: %lld doubles apart, at (%.17g, %.17g)\n",
          side == 0 ? "right" : "left", static_cast<long long>(nearestUlps[side]), nearestDx[side],
          nearestDy[side]);
  }
};

// On threads: rows of whole-number offsets, or blocks of random ones.
template <typename Job>
Tally OnThreads(unsigned threads, int64_t first, int64_t last, Job job) {
  std::vector<Tally> tallies(threads);
  std::atomic<int64_t> next{first};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (int64_t i; (i = next++) <= last;) job(i, tallies[t]);
    });
  for (auto& th : pool) th.join();
  Tally all;
  for (const Tally& s : tallies) all.Add(s);
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t halfW = argc > 2 ? std::atoll(argv[1]) : 6000;
  const int64_t halfH = argc > 2 ? std::atoll(argv[2]) : 3000;
  const unsigned threads = argc > 3 ? unsigned(std::atoi(argv[3])) : 8;
  bool ok = true;
  const auto start = std::chrono::steady_clock::now();

  // 1. The bounds, each checked from the frames on either side of it.
  double bounds[2][3];
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 3; ++k) {
      const bool right = side == 0;
      const double b = LibraryBound(right, k);
      bounds[side][k] = b;
      const double below = std::nextafter(b, -2.0);
      const bool same = CompassSector(b, right) == LibrarySector(b, right) &&
                        CompassSector(below, right) == LibrarySector(below, right);
      ok = ok && same;
      std::printf("bound %s %d: %a (%.17g)%s\n", right ? "right" : "left", k, b, b,
                  same ? "" : "  DIFFERS from the compiled-in bound");
    }

  // 2. Every double near each bound, both sides.
  const int64_t window = int64_t{1} << 24;
  int64_t windowDiffers = 0;
  for (auto& sideBounds : bounds)
    for (double b : sideBounds)
      for (int64_t i = -window; i <= window; ++i) {
        const double r = FromKey(Key(b) + i);
        for (bool right : {true, false})
          if (CompassSector(r, right) != LibrarySector(r, right)) ++windowDiffers;
      }
  ok = ok && windowDiffers == 0;
  std::printf("doubles within 2^24 of a bound, both sides: %lld differ\n",
              static_cast<long long>(windowDiffers));

  // 3. Every whole-number offset; the hero at the origin, the enemy at
  // (dx, -dy) so that dy counts upward.
  const Tally whole = OnThreads(threads, -halfW, halfW, [&](int64_t dx, Tally& s) {
    for (int64_t dy = -halfH; dy <= halfH; ++dy) s.Check(double(dx), double(dy), bounds);
  });
  char what[120];
  std::snprintf(what, sizeof what, "whole-number offsets |dx| <= %lld, |dy| <= %lld",
                static_cast<long long>(halfW), static_cast<long long>(halfH));
  whole.Print(what);

  // 4. Offsets with fractions, 10^6 to a block, each block its own stream.
  const Tally fractions = OnThreads(threads, 0, 99, [&](int64_t block, Tally& s) {
    std::mt19937_64 draw(static_cast<uint64_t>(block) + 1);
    std::uniform_real_distribution<double> x(-double(halfW), double(halfW)),
        y(-double(halfH), double(halfH));
    for (int i = 0; i < 1000000; ++i) s.Check(x(draw), y(draw), bounds);
  });
  fractions.Print("offsets with fractions in the same box");
  ok = ok && whole.differing == 0 && fractions.differing == 0;

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.1f s on %u threads: %s\n", seconds, threads, ok ? "same" : "DIFFERENT");
  return ok ? 0 : 1;
}
