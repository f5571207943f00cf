/*
 * Tests DecodePng on embedded pictures, on broken data and on PNGs written here byte by byte. An
 * indexed picture has to keep its palette and one index per pixel, while a true-colour one gives
 * one 0x00RRGGBB value per pixel and no palette. Failures must arrive as a GameError that names
 * the picture. WritePng builds its files without an image library, so the decoder is compared with
 * pixels known beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "1_platform/game_error.h"
#include "1_platform/sdl/png_decoder.h"
#include "assets/embedded_files.h"

namespace {
// Returns the message of the GameError, or an empty string when decoding succeeds. Any other
// exception type passes through and fails the test.
std::string DecodeError(const unsigned char* data, size_t size) {
  try {
    DecodePng(data, size, "broken");
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

// A PNG of these pixels (0x00RRGGBB), written plainly: 8 bits a channel,
// colour type 2 (RGB) or 6 (RGB with alpha, each pixel's alpha made up of
// its position), no filter, deflate's stored blocks.
std::vector<unsigned char> WritePng(int w, int h, const std::vector<uint32_t>& rgb, bool alpha) {
  // Bitwise CRC-32 in its reflected form. The subtraction makes a mask of all ones when the low
  // bit is set, so the polynomial is applied without a branch. The result is not inverted yet;
  // chunk does that.
  auto crc = [](const unsigned char* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c;
  };
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Most significant byte first, the order PNG uses for its numbers.
  auto be32 = [](std::vector<unsigned char>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
  };
  // Appends one chunk: length, type, data and checksum. The length counts the data alone, but the
  // checksum covers the type as well, which is why the two are joined in body.
  auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
    be32(png, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    be32(png, ~crc(body.data(), body.size()));
  };
  std::vector<unsigned char> header;
  be32(header, static_cast<uint32_t>(w));
  be32(header, static_cast<uint32_t>(h));
  // Bit depth, colour type, then the standard compression and filter methods and no interlacing.
  header.insert(header.end(), {8, static_cast<unsigned char>(alpha ? 6 : 2), 0, 0, 0});
  chunk("IHDR", header);
  std::vector<unsigned char> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const uint32_t c = rgb[static_cast<size_t>(y) * w + x];
      raw.insert(raw.end(), {static_cast<unsigned char>(c >> 16),
                             static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)});
      // Alpha differs from pixel to pixel, so a decoder that blended it into the colours would be
      // noticed.
      if (alpha) raw.push_back(static_cast<unsigned char>(x * 37 + y * 11));
    }
  }
  // The zlib header: deflate with a 32 KB window. The two bytes read as one number, 0x7801, must
  // be a multiple of 31.
  std::vector<unsigned char> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;  // Adler-32 of the raw rows
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes because its length has 16 bits. The rows of a 300 by
  // 90 RGB picture take 901 * 90 = 81090 bytes, so they need two blocks, of 65535 and 15555. The
  // test for at == 0 gives empty input its one required block.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    // The low bit marks the last block, and the zero bits above it mean stored data.
    z.push_back(at + n == raw.size() ? 1 : 0);
    // Length and its complement go low byte first, unlike the numbers of PNG itself.
    z.insert(z.end(), {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                       static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
             raw.begin() + static_cast<ptrdiff_t>(at + n));
  }
  be32(z, b << 16 | a);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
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
  // The pointer is valid and only the size is 0, so the size alone must lead to the message about
  // an empty picture.
  std::string empty = DecodeError(garbage, 0);
  EXPECT_NE(empty.find("'broken'"), std::string::npos) << empty;
  EXPECT_NE(empty.find("empty"), std::string::npos) << empty;
  std::string junk = DecodeError(garbage, sizeof garbage);
  EXPECT_NE(junk.find("'broken'"), std::string::npos) << junk;
  // The message has to be longer than its fixed beginning, which means that some reason follows
  // it.
  EXPECT_GT(junk.size(), std::string("Picture 'broken' cannot be decoded: ").size()) << junk;

  // A real PNG cut short.
  const EmbeddedFile* file = FindEmbeddedPicture("bg");
  ASSERT_NE(file, nullptr);
  // Half of the file still begins like a proper PNG, so the failure comes from data that ends too
  // early and not from an unknown format.
  std::string cut = DecodeError(file->data, file->size / 2);
  EXPECT_NE(cut.find("'broken'"), std::string::npos) << cut;
}

// True-colour pictures give each pixel's colour, alpha or not (the two are
// read by different routes), over rows long enough to need several of
// deflate's blocks.
TEST(PngDecoder, TrueColourPixelsComeOutAsWritten) {
  for (const bool alpha : {false, true}) {
    // Rows of 1 and 7 pixels take 3 and 21 bytes in RGB, not multiples of four, so padding taken
    // for pixels would shift the colours.
    for (const int w : {1, 7, 300}) {
      SCOPED_TRACE(std::string(alpha ? "with alpha, " : "") + std::to_string(w) + " wide");
      const int h = 90;
      // Pixel i gets i * 0x010307 cut to 24 bits. The three channels grow at different speeds, so
      // swapped channels or shifted rows show up.
      std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
      for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint32_t>(i * 0x010307u) & 0xFFFFFF;
      const std::vector<unsigned char> png = WritePng(w, h, rgb, alpha);
      const DecodedPicture p = DecodePng(png.data(), png.size(), "written");
      EXPECT_EQ(p.bitCount, 24);
      EXPECT_EQ(p.width, w);
      EXPECT_EQ(p.height, h);
      EXPECT_EQ(p.rgb, rgb);
    }
  }
}
