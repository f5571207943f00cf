// The scaler and the colour table against the plain definition: every
// screen pixel on the canvas shows the table's colour of the picture pixel
// the layout maps it to, at whole factors, fractional and shrinking scales,
// for the whole canvas and for parts of it; nothing outside is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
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
      // Twice on rows whose length is no multiple of 16 bytes (every other
      // one begins on an odd screen column), then narrow areas of them.
      {1921, 1004, whole},
      {1921, 1004, {5, kStrip + 2, 1, 3}},
      {1922, 1003, {6, kStrip + 1, 9, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " area " << c.area.x << "," << c.area.y
                                    << " " << c.area.w << "x" << c.area.h);
    const CanvasLayout l = FitCanvas(kW, kH, c.w, c.h);
    const CanvasScaler scaler(l);
    Screen screen(c.w, c.h);
    scaler.Scale(source, table, c.area, screen.Target());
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
      .Scale({picture.Data(), kW, kW, kH - kStrip, 0, kStrip}, table, {0, kStrip, kW, kH - kStrip},
             screen.Target());
  for (uint32_t p : screen.pixels) ASSERT_EQ(p, kUntouched);
}

// Sharp scaling by its definition, in doubles: a side grown by the first
// whole factor that reaches the screen, then sampled linearly at each
// screen pixel's centre; the taps held inside [lo, hi).
struct Share {
  int a, b;
  double toB;
};
Share SharpSample(int x, int canvas, int screen, int lo, int hi) {
  const int k = screen > canvas ? (screen + canvas - 1) / canvas : 1;
  const double u = (x + 0.5) * k * canvas / screen - 0.5;
  const int grown = static_cast<int>(std::floor(u));
  auto owner = [&](int g) { return std::clamp(g / k, lo, hi - 1); };
  return {owner(grown), owner(grown + 1), u - grown};
}

uint32_t Mix(uint32_t p, uint32_t q, double toQ) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double c = (p >> shift & 255) * (1 - toQ) + (q >> shift & 255) * toQ;
    out |= static_cast<uint32_t>(std::lround(c)) << shift;
  }
  return out;
}

// Within `tolerance` in every channel (the scaler's shares are 1/256ths).
bool Near(uint32_t p, uint32_t q, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>(p >> shift & 255) - static_cast<int>(q >> shift & 255)) >
        tolerance)
      return false;
  return true;
}

TEST(CanvasScalerSharp, PictureMatchesTheGrownAndStretchedDefinition) {
  const Surface16 picture = Pattern();
  const Rgb565Table table(16, 8, 0, 0xFF000000u);  // the alpha byte blends too
  const CanvasSource<uint16_t> source{picture.Data(), kW, kW, kH - kStrip, 0, kStrip};
  auto colour = [&](int x, int y) { return table[picture.At(x, y - kStrip)]; };
  for (const auto& size :
       {std::pair{1280, 800}, std::pair{1281, 1001}, std::pair{700, 600}, std::pair{500, 420}}) {
    const CanvasLayout l = FitCanvas(kW, kH, size.first, size.second, ScaleMode::Sharp);
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    ASSERT_TRUE(l.smooth);
    Screen screen(size.first, size.second);
    CanvasScaler(l).Scale(source, table, {0, kStrip, kW, kH - kStrip}, screen.Target());
    for (int y = 0; y < screen.h; ++y)
      for (int x = 0; x < screen.w; ++x) {
        const int cx = l.CanvasX(x), cy = l.CanvasY(y);
        const bool onPicture = cx >= 0 && cx < kW && cy >= kStrip && cy < kH;
        if (!onPicture) {
          ASSERT_EQ(screen.At(x, y), kUntouched) << "screen " << x << "," << y;
          continue;
        }
        const Share h = SharpSample(x - l.left, kW, l.width, 0, kW);
        const Share v = SharpSample(y - l.top, kH, l.height, kStrip, kH);
        const uint32_t want = Mix(Mix(colour(h.a, v.a), colour(h.b, v.a), h.toB),
                                  Mix(colour(h.a, v.b), colour(h.b, v.b), h.toB), v.toB);
        ASSERT_TRUE(Near(screen.At(x, y), want, 2))
            << "screen " << x << "," << y << ": " << std::hex << screen.At(x, y) << " not " << want;
      }
    // The picture's first and last columns and its last row show its
    // corner pixels alone.
    const int right = l.left + l.width - 1, bottom = l.top + l.height - 1;
    if (l.width > kW) {
      EXPECT_EQ(screen.At(l.left, bottom), colour(0, kH - 1));
      EXPECT_EQ(screen.At(right, bottom), colour(kW - 1, kH - 1));
    }
  }
}

// A changed band drawn alone leaves the screen as a full draw of the new
// picture would, and every pixel that changed lies in what Covered names
// (the rectangles sent to the screen).
TEST(CanvasScalerSharp, ABandDrawnAloneEqualsAFullDraw) {
  Surface16 picture = Pattern();
  const Rgb565Table table(16, 8, 0);
  // The picture is changed in place, so the source keeps pointing at it.
  const CanvasSource<uint16_t> source{picture.Data(), kW, kW, kH - kStrip, 0, kStrip};
  const CanvasRect whole{0, kStrip, kW, kH - kStrip};
  const CanvasRect bands[] = {
      {3, kStrip + 5, 17, 9}, {600, 480, 41, 21}, {0, kStrip, 1, 1}, {320, 200, 1, 40}};
  for (const auto& size : {std::pair{1280, 800}, std::pair{700, 600}}) {
    const CanvasScaler scaler(FitCanvas(kW, kH, size.first, size.second, ScaleMode::Sharp));
    for (const CanvasRect& band : bands) {
      SCOPED_TRACE(testing::Message() << size.first << "x" << size.second << " band " << band.x
                                      << "," << band.y << " " << band.w << "x" << band.h);
      const Surface16 pattern = Pattern();
      std::copy(pattern.Data(), pattern.Data() + kW * (kH - kStrip), picture.Data());
      Screen before(size.first, size.second), full(size.first, size.second);
      scaler.Scale(source, table, whole, before.Target());
      Screen partly = before;
      for (int y = band.y; y < band.y + band.h; ++y)
        for (int x = band.x; x < band.x + band.w; ++x)
          picture.Row(y - kStrip)[x] = static_cast<uint16_t>(picture.At(x, y - kStrip) ^ 0xFFFF);
      scaler.Scale(source, table, whole, full.Target());
      scaler.Scale(source, table, band, partly.Target());
      const ScreenRect covered = scaler.Covered(band);
      for (int y = 0; y < full.h; ++y)
        for (int x = 0; x < full.w; ++x) {
          ASSERT_EQ(partly.At(x, y), full.At(x, y)) << "screen " << x << "," << y;
          if (full.At(x, y) != before.At(x, y)) {
            ASSERT_TRUE(x >= covered.x && x < covered.x + covered.w && y >= covered.y &&
                        y < covered.y + covered.h)
                << "screen " << x << "," << y << " changed outside what is sent";
          }
        }
    }
  }
}

// Layers that meet keep their own edges: the strip above the picture and a
// dropdown over it are never blended with each other, whichever is drawn
// last, and together they leave no canvas pixel undrawn.
TEST(CanvasScalerSharp, LayersThatMeetKeepTheirOwnEdges) {
  constexpr uint32_t kStripColour = 0xFF102030, kPictureColour = 0xFFF0E0D0,
                     kDropdownColour = 0xFF405060;
  std::vector<uint32_t> strip(static_cast<size_t>(kW) * kStrip, kStripColour);
  std::vector<uint32_t> picture(static_cast<size_t>(kW) * (kH - kStrip), kPictureColour);
  const CanvasRect dropdown{30, 20, 141, 45};
  std::vector<uint32_t> menu(static_cast<size_t>(dropdown.w) * dropdown.h, kDropdownColour);
  const CanvasSource<uint32_t> stripSource{strip.data(), kW, kW, kStrip, 0, 0};
  const CanvasSource<uint32_t> pictureSource{picture.data(), kW, kW, kH - kStrip, 0, kStrip};
  const CanvasSource<uint32_t> dropdownSource{menu.data(), dropdown.w, dropdown.w,
                                              dropdown.h,  dropdown.x, dropdown.y};
  const CanvasScaler scaler(FitCanvas(kW, kH, 1280, 800, ScaleMode::Sharp));
  const CanvasLayout& l = scaler.Layout();
  for (bool stripLast : {false, true}) {
    Screen screen(1280, 800);
    if (!stripLast) scaler.Scale(stripSource, {0, 0, kW, kStrip}, screen.Target());
    scaler.Scale(pictureSource, {0, kStrip, kW, kH - kStrip}, screen.Target());
    scaler.Scale(dropdownSource, dropdown, screen.Target());
    if (stripLast) scaler.Scale(stripSource, {0, 0, kW, kStrip}, screen.Target());
    for (int y = 0; y < screen.h; ++y)
      for (int x = 0; x < screen.w; ++x) {
        const int cx = l.CanvasX(x), cy = l.CanvasY(y);
        if (cx < 0 || cx >= kW || cy < 0 || cy >= kH) continue;
        const bool inDropdown = cx >= dropdown.x && cx < dropdown.x + dropdown.w &&
                                cy >= dropdown.y && cy < dropdown.y + dropdown.h;
        const uint32_t want = cy < kStrip  ? kStripColour
                              : inDropdown ? kDropdownColour
                                           : kPictureColour;
        ASSERT_EQ(screen.At(x, y), want)
            << "screen " << x << "," << y << " strip last " << stripLast;
      }
  }
}
}  // namespace
