// The catalogue as the game loads it for play: only the drawn form of each
// picture is kept, and what it draws is what the fully kept catalogue draws.
#include <gtest/gtest.h>

#include "catalogue_loaded.h"

namespace {
constexpr uint16_t kMarker = 0x1234;  // a colour none of the pictures uses

TDXImageList PlayCatalogue() {
  TDXImageList l;
  LoadCatalogue(l, DecodePng, CatalogueUse::Play);
  return l;
}

// Frame n drawn onto a marked surface a little larger than the frame, and
// once cut by the surface's left and top edges.
std::vector<uint16_t> Drawn(const PictureItem& item, int n) {
  std::vector<uint16_t> out;
  for (const int at : {2, -7}) {
    Surface16 s(item.FrameWidth() + 4, item.FrameHeight() + 4);
    s.Fill(kMarker);
    item.DrawFrame(s, n, at, at);
    out.insert(out.end(), s.Data(), s.Data() + size_t(s.Width()) * s.Height());
  }
  return out;
}
}  // namespace

TEST(CataloguePlay, KeepsOnlyTheDrawnFormAndDrawsEveryFrameAsTheKeptCatalogue) {
  TDXImageList kept = PreparedCatalogue();
  TDXImageList play = PlayCatalogue();
  EXPECT_EQ(play.TryFind("scr"), nullptr) << "the title picture nothing uses";
  ASSERT_EQ(play.Count() + 1, kept.Count());
  play.PrepareAll();
  for (size_t i = 0; i < play.Count(); ++i) {
    const PictureItem& p = play.Item(i);
    const PictureItem& k = kept.Item(i);
    SCOPED_TRACE(p.Name());
    ASSERT_EQ(p.Name(), k.Name());
    EXPECT_TRUE(p.Picture().indices.empty());
    EXPECT_TRUE(p.Picture().rgb.empty());
    EXPECT_EQ(p.Picture().palette, k.Picture().palette);
    EXPECT_EQ(p.Width(), k.Width());
    EXPECT_EQ(p.FrameCount(), k.FrameCount());
    for (int f = 0; f < p.FrameCount(); ++f) {
      EXPECT_EQ(p.FrameOpaque(f), k.FrameOpaque(f)) << "frame " << f;
      ASSERT_EQ(Drawn(p, f), Drawn(k, f)) << "frame " << f;
    }
  }
  // The display's colours come from the palettes, which stay.
  kept.RebuildColorTable();
  play.RebuildColorTable();
  EXPECT_EQ(play.ColorTable, kept.ColorTable);
}

TEST(CataloguePlay, NothingIsDrawnBeforeTheDisplayIsReady) {
  TDXImageList play = PlayCatalogue();
  const PictureItem& unit = *play.Find("unit0");
  const PictureItem& ground = *play.Find("bg");
  EXPECT_FALSE(unit.Ready());
  EXPECT_FALSE(ground.FrameOpaque(0));
  Surface16 s(200, 200);
  s.Fill(kMarker);
  unit.DrawFrame(s, 0, 0, 0);
  ground.DrawFrame(s, 0, 0, 0);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) ASSERT_EQ(s.At(x, y), kMarker);
}
