// The cost of one block of sound output (1024 frames at 44.1 kHz, what the
// card asks for every 23.2 ms) with a few overlapping pick-up sounds and
// with the most a fast frame rate can pile up: it runs on the card's
// thread and must stay far below the block's own length. The counter
// "x_realtime" says how many times faster than the card plays it the mixer
// makes it (reference: 1, the least that keeps up).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "3_sound/mixer.h"

static void BM_MixerBlock(benchmark::State& state) {
  constexpr int kRate = 44100;
  constexpr size_t kFrames = 1024;
  // A loud one-second tone: loud enough that two of them at once need the limiter.
  auto clip = std::make_shared<MixClip>();
  clip->sampleRate = kRate;
  for (int i = 0; i < kRate; ++i) {
    const auto v = int16_t(std::lround(22000 * std::sin(i * 0.05)));
    clip->samples.insert(clip->samples.end(), {v, v});
  }
  Mixer mixer;
  mixer.Start(kRate);
  // Looped, so the count stays the same for the whole run; 0 is the silence
  // the card is fed between sounds.
  for (int64_t k = 0; k < state.range(0); ++k) mixer.Play(clip, true, 0);
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    mixer.Render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] =
      benchmark::Counter(double(state.iterations()) * kFrames / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixerBlock)->Arg(0)->Arg(1)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);
