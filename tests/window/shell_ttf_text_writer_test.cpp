// The overlay's text on the 16-bit back surface: white, clear background,
// top-left at the given pixel, clipped at every edge.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "1_platform/sdl/sdl_ptrs.h"
#include "5_shell/sdl/ttf_text_writer.h"

namespace {
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
};

// The bounding box of pixels that differ from the fill colour.
Box Changed(const Surface16& s, uint16_t fill) {
  Box b;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.At(x, y) != fill) {
        ++b.count;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// The overlay as plain per-pixel blending gives it: the face's coverage of
// each pixel, every channel moved toward white by a division.
void PlainTextOut(Surface16& s, int x, int y, const std::string& text) {
  TtfFontPtr font = OpenEmbeddedFont(TtfTextWriter::kPoints);
  const SdlSurfacePtr rendered(
      TTF_RenderUTF8_Blended(font.get(), text.c_str(), SDL_Color{255, 255, 255, 255}));
  ASSERT_NE(rendered, nullptr);
  const SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_NE(argb, nullptr);
  for (int gy = 0; gy < argb->h; ++gy)
    for (int gx = 0; gx < argb->w; ++gx) {
      const int px = x + gx, py = y + gy;
      if (px < 0 || py < 0 || px >= s.Width() || py >= s.Height()) continue;
      const unsigned a = reinterpret_cast<const uint32_t*>(
                             static_cast<const uint8_t*>(argb->pixels) + gy * argb->pitch)[gx] >>
                         24;
      if (a == 0) continue;
      uint16_t& d = s.Row(py)[px];
      unsigned r = d >> 11, g = (d >> 5) & 0x3F, b = d & 0x1F;
      if (a >= 255) {
        d = 0xFFFF;
        continue;
      }
      r += ((31 - r) * a + 127) / 255;
      g += ((63 - g) * a + 127) / 255;
      b += ((31 - b) * a + 127) / 255;
      d = static_cast<uint16_t>((r << 11) | (g << 5) | b);
    }
}

// A background where neighbouring pixels differ in every channel.
void FillMottled(Surface16& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.Row(y)[x] =
          static_cast<uint16_t>((static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u) >> 16);
}

class OverlayText : public ::testing::Test {
 protected:
  TtfLibrary ttf;
  TtfTextWriter writer;
  Surface16 surface;
};

TEST_F(OverlayText, WritesWhiteFromTheGivenTopLeftOnAClearBackground) {
  const uint16_t grass = Rgb565(40, 120, 40);
  surface.Fill(grass);
  writer.TextOut(surface, 500, 24, "frags: 15 0");
  const Box b = Changed(surface, grass);
  ASSERT_GT(b.count, 50);
  EXPECT_GE(b.left, 500);
  EXPECT_LE(b.left, 503);
  EXPECT_GE(b.top, 24);
  EXPECT_LE(b.bottom, 24 + writer.LineHeight());
  EXPECT_LT(b.bottom - b.top, 24);  // the next line starts 24 pixels lower
  int solid = 0;
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x) solid += surface.At(x, y) == 0xFFFF;
  EXPECT_GT(solid, 20);
}

TEST_F(OverlayText, ClipsAtEveryEdge) {
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{-30, 0}, Case{620, 10}, Case{0, -8}, Case{300, 470}, Case{700, 0},
                       Case{0, 500}, Case{-1000, -1000}}) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
    surface.Fill(0);
    writer.TextOut(surface, c.x, c.y, "Time mode: Real time");
    const Box b = Changed(surface, 0);
    if (b.count == 0) continue;  // wholly outside
    EXPECT_GE(b.left, std::max(0, c.x));
    EXPECT_GE(b.top, std::max(0, c.y));
  }
}

TEST_F(OverlayText, GivesThePlainPerPixelBlendAtEveryPlacement) {
  struct Case {
    int x, y;
  };
  // Inside, cut at each edge by amounts that are and are not whole eights,
  // at the corners, and wholly outside.
  for (const Case c :
       {Case{0, 0}, Case{500, 24}, Case{-7, 5}, Case{-16, 30}, Case{-13, -3}, Case{600, 100},
        Case{633, 470}, Case{3, 475}, Case{-200, 0}, Case{641, 0}, Case{0, 481}}) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
    Surface16 expected;
    FillMottled(surface);
    FillMottled(expected);
    for (const char* text : {"Time mode: Real time", "frags: 15 0", "FPS: 100"}) {
      writer.TextOut(surface, c.x, c.y, text);
      PlainTextOut(expected, c.x, c.y, text);
    }
    int differing = 0;
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0; x < surface.Width(); ++x) differing += surface.At(x, y) != expected.At(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(OverlayText, KeepsRenderedStringsWithinItsBound) {
  surface.Fill(0);
  writer.TextOut(surface, 0, 0, "");
  EXPECT_EQ(Changed(surface, 0).count, 0);
  for (int fps = 0; fps < 200; ++fps) writer.TextOut(surface, 0, 0, "FPS: " + std::to_string(fps));
  EXPECT_LE(writer.CachedCount(), TtfTextWriter::kCacheLimit);
}
}  // namespace
