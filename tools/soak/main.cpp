// reveriscape-soak: plays the game headless for a long time at random and
// watches its memory. Usage:
//   reveriscape-soak [--seed S] [--frames N] [--write FILE] [--max-growth-mib M]
//                    [--show-memory-every N]
// The script is made from the seed (--write keeps it, for reveriscape-sim),
// run through the headless driver with a state line every 1000 frames, and
// the resident memory is read at every line. Exit 1 when the run fails,
// ends early, or (with --max-growth-mib) memory grew by more than M MiB
// after the first 100000 frames. Run it where "sound.dxg" is.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "1_platform/failure_text.h"
#include "5_shell/scenario/scenario.h"
#include "5_shell/scenario/scenario_runner.h"
#include "tools/sim/game_parts.h"
#include "tools/soak/random_play.h"

namespace {
constexpr int64_t kPrintEvery = 1000;
constexpr int64_t kSettledFrame = 100'000;  // memory is judged from here on

int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * int64_t(::sysconf(_SC_PAGESIZE));
}

// Takes the driver's state lines, keeps only the frame number of the last
// one, and reads the memory at each.
class MemoryWatch : public std::streambuf {
 public:
  int64_t lastFrame = 0;
  int64_t settled = 0;  // resident bytes at the first line from kSettledFrame on
  int64_t highest = 0;  // the most resident bytes after that
  int64_t lines = 0;
  int64_t showEvery = 0;  // > 0: prints the memory at every multiple of it

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    if (c != '\n') {
      if (line_.size() < 64) line_ += char(c);
      return c;
    }
    ++lines;
    // Every line starts {"frame":N,
    const size_t at = line_.find("\"frame\":");
    if (at != std::string::npos) lastFrame = std::atoll(line_.c_str() + at + 8);
    line_.clear();
    const int64_t now = ResidentBytes();
    if (lastFrame >= kSettledFrame && settled == 0) settled = now;
    if (settled != 0) highest = std::max(highest, now);
    if (showEvery > 0 && lastFrame % showEvery == 0)
      std::fprintf(stderr, "frame %lld: %.1f MiB\n", static_cast<long long>(lastFrame),
                   double(now) / (1 << 20));
    return c;
  }

 private:
  std::string line_;
};

double Mib(int64_t bytes) { return double(bytes) / (1 << 20); }
}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  int64_t frames = 1'000'000;
  std::string writePath;
  double maxGrowthMib = -1;
  int64_t showEvery = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seed" && hasValue) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--frames" && hasValue) {
      frames = std::max<int64_t>(1, std::atoll(argv[++i]));
    } else if (arg == "--write" && hasValue) {
      writePath = argv[++i];
    } else if (arg == "--show-memory-every" && hasValue) {
      showEvery = std::max<int64_t>(0, std::atoll(argv[++i]));
    } else if (arg == "--max-growth-mib" && hasValue) {
      maxGrowthMib = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: reveriscape-soak [--seed S] [--frames N] [--write FILE] "
                   "[--max-growth-mib M] [--show-memory-every N]\n");
      return 2;
    }
  }
  try {
    const RandomPlay play = MakeRandomPlay(seed, frames, kPrintEvery);
    if (!writePath.empty()) {
      std::ofstream file(writePath, std::ios::binary);
      file << play.text;
      if (!file) {
        std::fprintf(stderr, "reveriscape-soak: cannot write '%s'\n", writePath.c_str());
        return 1;
      }
    }
    const Scenario scenario = ParseScenario(play.text, "soak-" + std::to_string(seed) + ".scn");
    MemoryWatch watch;
    watch.showEvery = showEvery;
    std::ostream out(&watch);
    const int64_t before = ResidentBytes();
    const int status = ScenarioRunner(scenario, out, SimPresentation().parts).Run();
    const int64_t wanted = play.focusedFrames / kPrintEvery * kPrintEvery;
    std::printf("soak: seed %llu, %lld frames in %zu commands; memory %.1f MiB at the start",
                static_cast<unsigned long long>(seed), static_cast<long long>(watch.lastFrame),
                scenario.commands.size(), Mib(before));
    if (watch.settled != 0)
      std::printf(", %.1f MiB at frame %lld, at most %.1f MiB after", Mib(watch.settled),
                  static_cast<long long>(kSettledFrame), Mib(watch.highest));
    std::printf("\n");
    if (status != 0) return status;
    if (watch.lastFrame != wanted) {
      std::fprintf(stderr, "reveriscape-soak: the run ended at frame %lld of %lld\n",
                   static_cast<long long>(watch.lastFrame), static_cast<long long>(wanted));
      return 1;
    }
    if (maxGrowthMib >= 0 && watch.settled != 0 &&
        Mib(watch.highest - watch.settled) > maxGrowthMib) {
      std::fprintf(stderr, "reveriscape-soak: memory grew by %.1f MiB after frame %lld\n",
                   Mib(watch.highest - watch.settled), static_cast<long long>(kSettledFrame));
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reveriscape-soak: %s\n", FailureText(e, "play").c_str());
    return 1;
  }
}
