// Composing one frame headless, as the frame handler does between input and
// presenting: fill, DrawAll over a tiled ground and a few dozen colour-keyed
// sprites, then the six overlay lines. Reported in microseconds per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/image_catalogue.h"
#include "shell/platform/sprite_engine.h"
#include "shell/platform/surface.h"
#include "shell/sdl/ttf_text_writer.h"

namespace {
constexpr TColor kKey = clWhite;

// An 8-bit picture with a grey ramp palette; `opaque(x, y)` decides which
// pixels show, the rest carry the colour key.
template <typename Opaque>
std::unique_ptr<PictureItem> MakePicture(const std::string& name, int w, int h, int fw, int fh,
                                         Opaque opaque) {
  DecodedPicture p;
  p.width = w;
  p.height = h;
  p.bitCount = 8;
  p.palette.resize(256);
  for (int i = 0; i < 255; ++i)
    p.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 64, 0};
  p.palette[255] = {255, 255, 255, 0};  // the key
  p.indices.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.indices[static_cast<size_t>(y) * w + x] =
          opaque(x % (fw > 0 ? fw : w), y % (fh > 0 ? fh : h)) ? static_cast<uint8_t>((x + y) % 255)
                                                               : 255;
  auto item = std::make_unique<PictureItem>(name, std::move(p), fw, fh, true, kKey);
  item->Prepare();
  return item;
}

struct Scene {
  TDXImageList images;
  TSpriteEngine engine;
  Surface16 surface;

  explicit Scene(int spriteCount) {
    PictureItem& ground =
        images.Add(MakePicture("bg", 128, 128, 0, 0, [](int, int) { return true; }));
    // Unit-like sheet: 48 x 50 frames, a rounded figure in each.
    PictureItem& unit = images.Add(MakePicture("unit", 384, 350, 48, 50, [](int x, int y) {
      const int dx = x - 24, dy = y - 25;
      return dx * dx * 4 + dy * dy * 3 < 24 * 24 * 3;
    }));
    // Wall-like piece: a solid band with a ragged top.
    PictureItem& wall = images.Add(
        MakePicture("wall", 128, 128, 0, 0, [](int x, int y) { return y > 40 + (x * 7) % 13; }));
    engine.SetSurface(&surface);
    auto* bg = new TBackgroundSprite(&engine);
    bg->Image = &ground;
    bg->Tiled = true;
    bg->ResizeMap(1, 1);
    bg->SetZ(-10);
    for (int i = 0; i < spriteCount; ++i) {
      auto* s = new TImageSprite(&engine);
      s->Image = i % 3 == 0 ? &wall : &unit;
      s->FrameStart = i % 8;
      s->X = 30 + (i * 97) % 580;
      s->Y = 30 + (i * 61) % 420;
      s->SetZ(i % 5);
    }
    engine.X = -37;
    engine.Y = -11;
  }
};

void WriteOverlay(TextWriter& text, Surface16& s, const TSpriteEngine& engine) {
  text.TextOut(s, 0, 0, "FPS: 100");
  text.TextOut(s, 0, 24, "Sprite: " + std::to_string(engine.SpriteCount()));
  text.TextOut(s, 0, 48, "Draw: " + std::to_string(engine.DrawnCount()));
  text.TextOut(s, 500, 0, "frags: 15 0");
  text.TextOut(s, 500, 24, "frags: 15 0");
  text.TextOut(s, 0, 72, "Time mode: Real time");
}

void BM_ComposeFrame(benchmark::State& state) {
  TtfLibrary ttf;
  TtfTextWriter text;
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.surface.Fill(0);
    scene.engine.DrawAll();
    WriteOverlay(text, scene.surface, scene.engine);
    benchmark::DoNotOptimize(scene.surface.Data());
    benchmark::ClobberMemory();
  }
  state.counters["drawn"] = scene.engine.DrawnCount();
}
BENCHMARK(BM_ComposeFrame)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_OverlayOnly(benchmark::State& state) {
  TtfLibrary ttf;
  TtfTextWriter text;
  Scene scene(0);
  for (auto _ : state) {
    WriteOverlay(text, scene.surface, scene.engine);
    benchmark::DoNotOptimize(scene.surface.Data());
  }
}
BENCHMARK(BM_OverlayOnly)->Unit(benchmark::kMicrosecond);
}  // namespace
