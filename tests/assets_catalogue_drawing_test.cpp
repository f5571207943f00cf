/*
 * Draws catalogue pictures onto surfaces filled with a marker colour and judges each draw by the
 * pixels that no longer hold it. The fixture shares one prepared list among the tests. DrawnPixels
 * gives the count of changed pixels, while the transparency test checks each pixel against the
 * decoded picture and the last test compares neighbouring frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue_loaded.h"

namespace {
constexpr uint16_t kMarker = 0x1234;  // a colour none of the pictures uses

// Pixels of the surface that a draw changed.
int Changed(const Surface16& s) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) n += s.At(x, y) != kMarker;
  return n;
}

// The draw starts at (2, 2) on a surface 4 pixels larger each way, so a 48 by 50 frame has a
// 2-pixel margin all round.
int DrawnPixels(const PictureItem& item, int frame) {
  Surface16 s(item.FrameWidth() + 4, item.FrameHeight() + 4);
  s.Fill(kMarker);
  item.DrawFrame(s, frame, 2, 2);
  return Changed(s);
}
}  // namespace

class CatalogueDrawing : public ::testing::Test {
 protected:
  // PreparedCatalogue also runs PrepareAll, without which DrawFrame leaves the surface unchanged.
  static void SetUpTestSuite() { list_ = new TDXImageList(PreparedCatalogue()); }
  static void TearDownTestSuite() { delete list_; }
  static const PictureItem& Item(const char* name) { return *list_->Find(name); }
  static TDXImageList* list_;
};
TDXImageList* CatalogueDrawing::list_ = nullptr;

TEST_F(CatalogueDrawing, Unit1LastFrameDrawsAndTheOneAfterDoesNot) {
  EXPECT_GT(DrawnPixels(Item("unit1"), 87), 50);
  // Frames count from 0, so the 88 frames of unit1 end at 87.
  EXPECT_EQ(DrawnPixels(Item("unit1"), 88), 0);
  EXPECT_EQ(DrawnPixels(Item("unit1"), -1), 0);
  EXPECT_GT(DrawnPixels(Item("unit2"), 95), 50);  // the hammer's extra phase
}

TEST_F(CatalogueDrawing, EveryFrameOfEveryUnitSheetShowsAFigure) {
  for (const char* name : {"unit0", "unit1", "unit2", "unitbl"}) {
    const PictureItem& item = Item(name);
    for (int f = 0; f < item.FrameCount(); ++f)
      EXPECT_GT(DrawnPixels(item, f), 150) << name << " frame " << f;
  }
}

TEST_F(CatalogueDrawing, TransparentPixelsLeaveTheSurfaceAsItWas) {
  // Every pixel of frame 0 of each keyed picture: keyed ones untouched,
  // the others copied.
  for (const char* name : {"unit0", "flag", "weapon", "compas", "castle", "Rwall"}) {
    SCOPED_TRACE(name);
    const PictureItem& item = Item(name);
    Surface16 s(item.FrameWidth(), item.FrameHeight());
    s.Fill(kMarker);
    item.DrawFrame(s, 0, 0, 0);
    // TransparentColor has red in its low byte and PixelRgb in its high one, so red and blue swap
    // before the comparison.
    const uint32_t key = ((item.TransparentColor() & 0xFF) << 16) |
                         (item.TransparentColor() & 0xFF00) |
                         ((item.TransparentColor() >> 16) & 0xFF);
    int keyed = 0, mismatches = 0;
    for (int y = 0; y < item.FrameHeight(); ++y)
      for (int x = 0; x < item.FrameWidth(); ++x) {
        uint32_t rgb = item.Picture().PixelRgb(x, y);
        uint16_t want = rgb == key ? kMarker : Rgb565(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
        keyed += rgb == key;
        mismatches += s.At(x, y) != want;
      }
    // With no keyed pixel the comparison would say nothing about transparency.
    EXPECT_GT(keyed, 0);
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(CatalogueDrawing, WeaponShowsSwordAndHammerThenNothing) {
  EXPECT_GT(DrawnPixels(Item("weapon"), 0), 40);
  EXPECT_GT(DrawnPixels(Item("weapon"), 1), 40);
  // Frames 2 and 3 are within the sheet's four, yet must change nothing.
  EXPECT_EQ(DrawnPixels(Item("weapon"), 2), 0);
  EXPECT_EQ(DrawnPixels(Item("weapon"), 3), 0);
}

TEST_F(CatalogueDrawing, FlagAndCompassFramesAllDrawAndDiffer) {
  for (const char* name : {"flag", "compas"}) {
    const PictureItem& item = Item(name);
    for (int f = 0; f < item.FrameCount(); ++f) {
      EXPECT_GT(DrawnPixels(item, f), 100) << name << " " << f;
      if (f == 0) continue;
      // Both surfaces start equal, so a difference can only come from the two draws.
      Surface16 a(item.FrameWidth(), item.FrameHeight()), b = a;
      item.DrawFrame(a, f - 1, 0, 0);
      item.DrawFrame(b, f, 0, 0);
      EXPECT_FALSE(std::equal(a.Data(), a.Data() + a.Width() * a.Height(), b.Data()))
          << name << " frames " << f - 1 << " and " << f << " look the same";
    }
  }
}
