// The scaler's faster rows against the scaler as it was (kept in
// support/reference_scaler): every screen pixel the same, for the picture
// through the colour table and for 32-bit layers, in every scale mode, at
// sizes where the factor changes, odd sizes, partial areas, narrower
// sources (a dropdown), and targets whose rows start off a 16-byte line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "1_platform/canvas_scaler.h"
#include "1_platform/rgb565_table.h"
#include "1_platform/wide_vectors.h"
#include "tests/support/reference_scaler.h"

namespace {
constexpr int kW = 641, kH = 501, kStrip = 20;
constexpr uint32_t kUntouched = 0xDEADBEEF;

// Pictures that catch a pixel taken one place off, a channel mixed into
// another, and blends that round differently: every colour's bits differ
// from its neighbours', then flat runs with sharp edges (the blocks sharp
// scaling blends at), then the extremes (black, white, pure channels).
std::vector<uint16_t> Picture(int kind) {
  std::vector<uint16_t> p(static_cast<size_t>(kW) * (kH - kStrip));
  uint32_t seed = 12345;
  for (int y = 0; y < kH - kStrip; ++y)
    for (int x = 0; x < kW; ++x) {
      uint16_t& v = p[static_cast<size_t>(y) * kW + x];
      seed = seed * 1664525u + 1013904223u;
      switch (kind) {
        case 0:
          v = static_cast<uint16_t>(seed >> 16);
          break;
        case 1:
          v = static_cast<uint16_t>(((x / 5) * 2654435761u + (y / 3) * 40503u) >> 7);
          break;
        default: {
          const uint16_t extremes[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410};
          v = extremes[(x + 2 * y) % 6];
        }
      }
    }
  return p;
}

// A screen buffer whose rows start `offset` pixels into a 16-byte line and
// are `pitch` pixels apart (wider than the window when pitch > w).
struct Screen {
  int w, h, pitch, offset;
  std::vector<uint32_t> store;
  Screen(int width, int height, int pitchPixels, int offsetPixels)
      : w(width),
        h(height),
        pitch(pitchPixels),
        offset(offsetPixels),
        store(static_cast<size_t>(pitchPixels) * height + 8, kUntouched) {}
  uint32_t* Origin() {
    auto* p = store.data();
    while ((reinterpret_cast<uintptr_t>(p) & 15) != 0) ++p;
    return p + offset;
  }
  ScreenTarget Target() { return {Origin(), pitch, w, h}; }
};

struct Size {
  int w, h;
};
// Twice, three times, one to one; fractional growth (the 1280 x 800
// window) on both sides of where the sharp prescale turns from 2 to 3;
// shrinking; odd widths and heights.
const Size kSizes[] = {{1920, 1080}, {1923, 1503}, {641, 501},  {1280, 800}, {1281, 1001},
                       {1282, 1002}, {1283, 1003}, {1024, 768}, {1366, 768}, {1600, 900},
                       {700, 600},   {643, 503},   {500, 420},  {333, 250},  {1279, 799}};

const CanvasRect kAreas[] = {
    {0, kStrip, kW, kH - kStrip},  // the whole picture
    {3, kStrip + 5, 17, 9},        // one changed band
    {600, 480, 41, 21},            // the bottom-right corner
    {0, kStrip, 1, 1},             // one pixel at the edge
    {320, 200, 1, 40},             // one column
    {5, kStrip + 2, 3, 1},         // narrower than one 16-byte store
    {-10, 0, 5000, 5000},          // beyond everything: clipped
};

template <class Draw>
void ExpectSame(const Size& s, int pitchExtra, int offset, Draw draw) {
  Screen faster(s.w, s.h, s.w + pitchExtra, offset), before(s.w, s.h, s.w + pitchExtra, offset);
  draw(faster.Target(), before.Target());
  if (faster.store == before.store) return;
  for (size_t i = 0; i < faster.store.size(); ++i)
    ASSERT_EQ(faster.store[i], before.store[i])
        << "at " << s.w << "x" << s.h << " pitch +" << pitchExtra << " offset " << offset
        << ": buffer index " << i << " (row " << (i / static_cast<size_t>(s.w + pitchExtra)) << ")";
}

// Each test runs with the 32-byte steps (where this processor has them)
// and with the 16-byte steps alone.
class CanvasScalerReference : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { AllowWideVectors(GetParam()); }
  void TearDown() override { AllowWideVectors(true); }
};
using Rgb565TableRows = CanvasScalerReference;

TEST_P(CanvasScalerReference, PictureThroughTheTableIsPixelForPixelTheOldScalers) {
  // The usual XRGB, a format with alpha (the blends carry it), and one
  // with red lowest, each with one of the pictures.
  const Rgb565Table tables[] = {{16, 8, 0}, {16, 8, 0, 0xFF000000u}, {0, 8, 16}};
  for (int kind = 0; kind < 3; ++kind) {
    const std::vector<uint16_t> picture = Picture(kind);
    const CanvasSource<uint16_t> source{picture.data(), kW, kW, kH - kStrip, 0, kStrip};
    const Rgb565Table& table = tables[kind];
    for (ScaleMode mode : {ScaleMode::Sharp, ScaleMode::Nearest, ScaleMode::Whole})
      for (const Size& s : kSizes)
        for (const CanvasRect& area : kAreas) {
          SCOPED_TRACE(testing::Message()
                       << "picture " << kind << " mode " << ScaleModeName(mode) << " area "
                       << area.x << "," << area.y << " " << area.w << "x" << area.h);
          const CanvasLayout l = FitCanvas(kW, kH, s.w, s.h, mode);
          const CanvasScaler scaler(l);
          const reference::ReferenceScaler old(l);
          // The whole picture on rows a whole line apart and on rows
          // starting 3 pixels into one, with room to spare at each row's
          // end; the parts on rows 2 pixels in.
          const bool whole = &area == &kAreas[0];
          for (const auto& [pitchExtra, offset] :
               whole ? std::vector<std::pair<int, int>>{{0, 0}, {1, 3}}
                     : std::vector<std::pair<int, int>>{{3, 2}})
            ExpectSame(s, pitchExtra, offset, [&](ScreenTarget a, ScreenTarget b) {
              scaler.Scale(source, table, area, a);
              old.Scale(source, table.Data(), area, b);
            });
        }
  }
}

TEST_P(CanvasScalerReference, LayersAndNarrowSourcesArePixelForPixelTheOldScalers) {
  std::vector<uint32_t> layer(static_cast<size_t>(kW) * kH);
  uint32_t seed = 99;
  for (uint32_t& p : layer) p = seed = seed * 1664525u + 1013904223u;
  // The strip, a dropdown as a source of its own (as the composer gives
  // it: only its pixels, placed on the canvas), and one at the canvas edge.
  const CanvasRect parts[] = {{0, 0, kW, kStrip}, {30, 20, 141, 45}, {561, 20, 80, 481}};
  for (ScaleMode mode : {ScaleMode::Sharp, ScaleMode::Nearest})
    for (const Size& s : kSizes)
      for (const CanvasRect& part : parts) {
        SCOPED_TRACE(testing::Message() << "mode " << ScaleModeName(mode) << " part " << part.x
                                        << "," << part.y << " " << part.w << "x" << part.h);
        const CanvasSource<uint32_t> source{
            layer.data() + part.y * kW + part.x, kW, part.w, part.h, part.x, part.y};
        const CanvasLayout l = FitCanvas(kW, kH, s.w, s.h, mode);
        const CanvasScaler scaler(l);
        const reference::ReferenceScaler old(l);
        for (const auto& [pitchExtra, offset] : {std::pair{0, 0}, {5, 1}})
          for (const CanvasRect& area : {part, CanvasRect{part.x + 2, part.y + 3, 7, 5}})
            ExpectSame(s, pitchExtra, offset, [&](ScreenTarget a, ScreenTarget b) {
              scaler.Scale(source, area, a);
              old.Scale(source, area, b);
            });
      }
}

// The row conversion gives the table's own entries for every colour, at
// every length and start (the eight-pixel steps and the rest), in each
// channel placement, and where the arithmetic cannot place a channel.
TEST_P(Rgb565TableRows, EveryColourConvertsToItsTableEntry) {
  std::vector<uint16_t> all(65536 + 16);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint16_t>(i * 40503u);
  const Rgb565Table tables[] = {{16, 8, 0},
                                {0, 8, 16, 0xFF000000u},
                                {24, 16, 8, 0xFFu},
                                {8, 0, 24},
                                {20, 10, 0, 0xC0000000u}};
  for (const Rgb565Table& table : tables)
    for (int start = 0; start < 3; ++start)
      for (int n : {0, 1, 7, 8, 9, 15, 65536}) {
        std::vector<uint32_t> out(static_cast<size_t>(n) + 1, kUntouched);
        table.ConvertRow(all.data() + start, n, out.data());
        for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], table[all[start + i]]) << "pixel " << i;
        ASSERT_EQ(out[n], kUntouched);
      }
}

std::string StepsName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "WideSteps" : "NarrowSteps";
}
INSTANTIATE_TEST_SUITE_P(Steps, CanvasScalerReference, testing::Bool(), StepsName);
INSTANTIATE_TEST_SUITE_P(Steps, Rgb565TableRows, testing::Bool(), StepsName);
}  // namespace
