// The present path's own work, beside the memory bound: one frame's
// picture scaled through the colour table into a screen buffer (twice size
// at 1920x1080, fitted at 1280x800, nearest or sharp), against a plain memset of the bytes
// that frame writes. Run: build-test/bench/reveriscape_bench --benchmark_filter=Present
// The screen buffer here stays in this core's caches from frame to frame,
// where the window's shared X image does not (the server reads it): stores
// that bypass the cache look dearer here than they are in the game, so the
// window figures (bench/window_present.sh) are the ones that count.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "1_platform/canvas_scaler.h"
#include "1_platform/rgb565_table.h"
#include "1_platform/surface.h"
#include "1_platform/wide_vectors.h"

namespace {
constexpr int kCanvasW = kSurfaceWidth, kCanvasH = kSurfaceHeight + 20;

struct Frame {
  Surface16 picture;
  Rgb565Table table{16, 8, 0};
  std::vector<uint32_t> screen;
  CanvasScaler scaler;
  int w, h;
  Frame(int width, int height, ScaleMode mode = ScaleMode::Nearest)
      : screen(static_cast<size_t>(width) * height),
        scaler(FitCanvas(kCanvasW, kCanvasH, width, height, mode)),
        w(width),
        h(height) {
    for (int y = 0; y < kSurfaceHeight; ++y)
      for (int x = 0; x < kSurfaceWidth; ++x) picture.Row(y)[x] = static_cast<uint16_t>(x * 7 + y);
  }
  size_t BytesWritten() const {
    const ScreenRect r = scaler.Covered({0, 20, kSurfaceWidth, kSurfaceHeight});
    return static_cast<size_t>(r.w) * r.h * sizeof(uint32_t);
  }
};

void PresentScalePicture(benchmark::State& state) {
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
          state.range(2) ? ScaleMode::Sharp : ScaleMode::Nearest);
  AllowWideVectors(state.range(3) == 0);
  const CanvasSource<uint16_t> source{
      f.picture.Data(), kSurfaceWidth, kSurfaceWidth, kSurfaceHeight, 0, 20};
  const ScreenTarget target{f.screen.data(), f.w, f.w, f.h};
  for (auto _ : state) {
    f.scaler.Scale(source, f.table, {0, 20, kSurfaceWidth, kSurfaceHeight}, target);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.BytesWritten()));
  AllowWideVectors(true);
}
// Width, height, sharp, and whether the 16-byte steps alone are used (on a
// processor without 32-byte ones both rows are the same).
BENCHMARK(PresentScalePicture)
    ->Args({1920, 1080, 0, 0})
    ->Args({1280, 800, 0, 0})
    ->Args({1280, 800, 1, 0})
    ->Args({1280, 800, 1, 1})
    ->Unit(benchmark::kMicrosecond);

// The reference: writing the same bytes with memset.
void PresentMemoryBound(benchmark::State& state) {
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const size_t bytes = f.BytesWritten();
  for (auto _ : state) {
    std::memset(f.screen.data(), static_cast<int>(state.iterations() & 0xFF), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(PresentMemoryBound)->Args({1920, 1080})->Args({1280, 800})->Unit(benchmark::kMicrosecond);
}  // namespace
