#include <gtest/gtest.h>

#include <string>

#include "1_platform/game_error.h"
#include "1_platform/sdl/png_decoder.h"
#include "assets/embedded_files.h"

namespace {
std::string DecodeError(const unsigned char* data, size_t size) {
  try {
    DecodePng(data, size, "broken");
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}
}  // namespace

TEST(PngDecoder, IndexedPictureKeepsPaletteAndIndices) {
  const EmbeddedFile* file = FindEmbeddedPicture("weapon");
  ASSERT_NE(file, nullptr);
  DecodedPicture p = DecodePng(file->data, file->size, "weapon");
  EXPECT_EQ(p.bitCount, 8);
  EXPECT_EQ(p.width, 120);
  EXPECT_EQ(p.height, 30);
  ASSERT_EQ(p.palette.size(), 256u);
  EXPECT_EQ(p.indices.size(), 120u * 30u);
  EXPECT_EQ(p.indices[119], 254);  // frame 3 is all aqua
  EXPECT_EQ(p.PixelRgb(119, 0), 0x00FFFFu);
}

TEST(PngDecoder, TrueColourPictureGivesRgbPerPixel) {
  const EmbeddedFile* file = FindEmbeddedPicture("castle");
  ASSERT_NE(file, nullptr);
  DecodedPicture p = DecodePng(file->data, file->size, "castle");
  EXPECT_EQ(p.bitCount, 24);
  EXPECT_EQ(p.rgb.size(), 256u * 256u);
  EXPECT_TRUE(p.palette.empty());
  EXPECT_EQ(p.PixelRgb(128, 0), 0xFFFFFFu);  // sky between the towers is the key
}

TEST(PngDecoder, FailuresNameThePictureAndTheReason) {
  const unsigned char garbage[] = "this is not a picture at all";
  std::string empty = DecodeError(garbage, 0);
  EXPECT_NE(empty.find("'broken'"), std::string::npos) << empty;
  EXPECT_NE(empty.find("empty"), std::string::npos) << empty;
  std::string junk = DecodeError(garbage, sizeof garbage);
  EXPECT_NE(junk.find("'broken'"), std::string::npos) << junk;
  EXPECT_GT(junk.size(), std::string("Picture 'broken' cannot be decoded: ").size()) << junk;

  // A real PNG cut short.
  const EmbeddedFile* file = FindEmbeddedPicture("bg");
  ASSERT_NE(file, nullptr);
  std::string cut = DecodeError(file->data, file->size / 2);
  EXPECT_NE(cut.find("'broken'"), std::string::npos) << cut;
}
