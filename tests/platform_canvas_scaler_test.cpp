// The scaler and the colour table against the plain definition: every
// screen pixel on the canvas shows the table's colour of the picture pixel
// the layout maps it to, at whole factors, fractional and shrinking scales,
// for the whole canvas and for parts of it; nothing outside is touched.
#include <gtest/gtest.h>

#include <vector>

#include "1_platform/canvas_scaler.h"
#include "1_platform/rgb565_table.h"
#include "1_platform/surface.h"

namespace {
constexpr int kW = 641, kH = 501, kStrip = 20;
constexpr uint32_t kUntouched = 0xDEADBEEF;

TEST(Rgb565Table, WidensEachChannelByRepeatingItsTopBits) {
  const Rgb565Table xrgb(16, 8, 0);
  EXPECT_EQ(xrgb[0x0000], 0x000000u);
  EXPECT_EQ(xrgb[0xFFFF], 0xFFFFFFu);
  EXPECT_EQ(xrgb[0xF800], 0xFF0000u);
  EXPECT_EQ(xrgb[0x07E0], 0x00FF00u);
  EXPECT_EQ(xrgb[0x001F], 0x0000FFu);
  EXPECT_EQ(xrgb[Rgb565(0x80, 0x80, 0x80)], 0x848284u);
  const Rgb565Table abgr(0, 8, 16, 0xFF000000u);
  EXPECT_EQ(abgr[0xF800], 0xFF0000FFu);
  // Every colour comes back from its widened channels.
  for (uint32_t c = 0; c < 65536; ++c) {
    const uint32_t e = xrgb[static_cast<uint16_t>(c)];
    ASSERT_EQ(Rgb565(e >> 16 & 255, e >> 8 & 255, e & 255), c);
  }
}

// A picture where neighbouring pixels always differ, so a pixel shown one
// place off is caught.
Surface16 Pattern() {
  Surface16 s(kW, kH - kStrip);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = static_cast<uint16_t>(x * 7 + y * 4099 + 1);
  return s;
}

struct Screen {
  int w, h;
  std::vector<uint32_t> pixels;
  Screen(int width, int height)
      : w(width), h(height), pixels(static_cast<size_t>(width) * height, kUntouched) {}
  ScreenTarget Target() { return {pixels.data(), w, w, h}; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

// Each screen pixel inside `area` (canvas coordinates) holds the colour of
// the picture pixel under it; every other one is untouched.
void ExpectShows(const Screen& screen, const CanvasLayout& l, const CanvasRect& area,
                 const std::function<uint32_t(int, int)>& canvasColour) {
  for (int y = 0; y < screen.h; ++y)
    for (int x = 0; x < screen.w; ++x) {
      const int cx = l.CanvasX(x), cy = l.CanvasY(y);
      const bool inside = cx >= area.x && cx < area.x + area.w && cy >= area.y &&
                          cy < area.y + area.h && cx >= 0 && cy >= 0 && cx < kW && cy < kH;
      const uint32_t want = inside ? canvasColour(cx, cy) : kUntouched;
      ASSERT_EQ(screen.At(x, y), want)
          << "screen " << x << "," << y << " canvas " << cx << "," << cy;
    }
}

TEST(CanvasScaler, PictureThroughTheTableMatchesTheBackSurfacePixelForPixel) {
  const Surface16 picture = Pattern();
  const Rgb565Table table(16, 8, 0);
  const CanvasSource<uint16_t> source{picture.Data(), kW, kW, kH - kStrip, 0, kStrip};
  const CanvasRect whole{0, kStrip, kW, kH - kStrip};
  struct Case {
    int w, h;
    CanvasRect area;
  };
  const Case cases[] = {
      {1920, 1080, whole},                   // twice, the full-screen 1080p case
      {1923, 1503, whole},                   // three times
      {1280, 800, whole},                    // fractional
      {641, 501, whole},                     // one to one (the texture's own copy)
      {500, 420, whole},                     // shrunk
      {1920, 1080, {3, kStrip + 5, 17, 9}},  // one changed band
      {1280, 800, {600, 480, 41, 21}},       // the bottom-right corner
      {1920, 1080, {-10, 0, 5000, 5000}},    // clipped to the picture's rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " area " << c.area.x << "," << c.area.y
                                    << " " << c.area.w << "x" << c.area.h);
    const CanvasLayout l = FitCanvas(kW, kH, c.w, c.h);
    const CanvasScaler scaler(l);
    Screen screen(c.w, c.h);
    scaler.Scale(source, table.Data(), c.area, screen.Target());
    // The picture covers the rows below the strip only: an area reaching
    // beyond it is cut to it.
    ExpectShows(screen, l, c.area, [&](int x, int y) {
      return y >= kStrip ? table[picture.At(x, y - kStrip)] : kUntouched;
    });
  }
}

TEST(CanvasScaler, ThirtyTwoBitLayerCopiesAsItIs) {
  std::vector<uint32_t> layer(static_cast<size_t>(kW) * kH);
  for (size_t i = 0; i < layer.size(); ++i) layer[i] = static_cast<uint32_t>(i * 2654435761u);
  const CanvasSource<uint32_t> source{layer.data(), kW, kW, kH, 0, 0};
  const CanvasRect strip{0, 0, kW, kStrip}, dropdown{30, 20, 140, 45};
  for (const auto& size : {std::pair{1920, 1080}, std::pair{1282, 1002}, std::pair{1280, 800}}) {
    for (const CanvasRect& area : {strip, dropdown}) {
      const CanvasLayout l = FitCanvas(kW, kH, size.first, size.second);
      Screen screen(size.first, size.second);
      CanvasScaler(l).Scale(source, area, screen.Target());
      ExpectShows(screen, l, area,
                  [&](int x, int y) { return layer[static_cast<size_t>(y) * kW + x]; });
    }
  }
}

TEST(CanvasScaler, CoveredIsExactlyTheScreenPixelsOfAnArea) {
  for (const auto& size : {std::pair{1920, 1080}, std::pair{1280, 800}, std::pair{700, 600}}) {
    const CanvasLayout l = FitCanvas(kW, kH, size.first, size.second);
    const CanvasScaler scaler(l);
    const CanvasRect area{5, 33, 101, 7};
    const ScreenRect r = scaler.Covered(area);
    EXPECT_EQ(l.CanvasX(r.x), area.x);
    EXPECT_EQ(l.CanvasX(r.x - 1), area.x - 1);
    EXPECT_EQ(l.CanvasX(r.x + r.w - 1), area.x + area.w - 1);
    EXPECT_EQ(l.CanvasX(r.x + r.w), area.x + area.w);
    EXPECT_EQ(l.CanvasY(r.y), area.y);
    EXPECT_EQ(l.CanvasY(r.y + r.h), area.y + area.h);
  }
}

TEST(CanvasScaler, DrawsNothingIntoATargetTooSmallForTheLayout) {
  const Surface16 picture = Pattern();
  const Rgb565Table table(16, 8, 0);
  Screen screen(800, 600);
  CanvasScaler(FitCanvas(kW, kH, 1920, 1080))
      .Scale({picture.Data(), kW, kW, kH - kStrip, 0, kStrip}, table.Data(),
             {0, kStrip, kW, kH - kStrip}, screen.Target());
  for (uint32_t p : screen.pixels) ASSERT_EQ(p, kUntouched);
}
}  // namespace
