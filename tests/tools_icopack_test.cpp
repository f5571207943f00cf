// The Windows icon as the build packs it from the icon generator's PNGs:
// one directory entry per picture whose size, bytes and offset Windows
// reads back (256 written as 0), and files that are no icon refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "3_sound/file_bytes.h"
#include "tests/sound_test_device.h"

namespace {

const std::string kTool = std::string(REVERISCAPE_BUILD_DIR) + "/tools/icongen/reveriscape_icopack";

// Picks one PNG from the build folder's icon theme tree: size 48 gives the path through
// hicolor/48x48/apps. The icons must have been generated before this test runs.
std::string IconPng(int size) {
  const std::string s = std::to_string(size);
  return std::string(REVERISCAPE_BUILD_DIR) + "/icons/hicolor/" + s + "x" + s +
         "/apps/io.github.reveriscape.Reveriscape.png";
}

// Gives back the raw result of std::system, so callers compare it only with zero. The shell splits
// args at its spaces, which is how one string carries the output path and several pictures.
int RunPacker(const std::string& args) {
  return std::system((kTool + " " + args + " 2>/dev/null").c_str());
}

// Reads two bytes, lowest first, so 00 01 gives 256. Nothing checks the range here: the caller
// must first know that the bytes exist. The unsigned 32-bit result lets Le32 shift the upper half
// by 16 without overflow.
uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | uint32_t(b[at + 1]) << 8; }
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

TEST(IcoPack, EveryPictureHasAnEntryPointingAtItsPng) {
  ScratchDir dir;
  const std::string ico = (dir.Path() / "game.ico").string();
  const std::vector<int> sizes = {16, 48, 256};
  std::string args = ico;
  for (int size : sizes) {
    args += ' ';  // not " " + ...: GCC 12 warns falsely (-Wrestrict) on that when optimising
    args += IconPng(size);
  }
  ASSERT_EQ(RunPacker(args), 0);

  const std::vector<uint8_t> bytes = ReadWholeFile(ico);
  // Six bytes of header and 16 for each entry: 54 for three pictures. It has to stop the test, as
  // the reads below index into this part.
  ASSERT_GE(bytes.size(), 6u + 16 * sizes.size());
  EXPECT_EQ(Le16(bytes, 0), 0u);
  EXPECT_EQ(Le16(bytes, 2), 1u) << "an icon, not a cursor";
  ASSERT_EQ(Le16(bytes, 4), sizes.size());
  // The first picture must start right behind the directory, at 54, and each later one where the
  // previous ends, in argument order.
  uint32_t expectedOffset = uint32_t(6 + 16 * sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE("entry for " + std::to_string(sizes[i]));
    const size_t e = 6 + 16 * i;
    const std::vector<uint8_t> png = ReadWholeFile(IconPng(sizes[i]));
    EXPECT_EQ(bytes[e], sizes[i] % 256) << "width (256 is written as 0)";
    EXPECT_EQ(bytes[e + 1], sizes[i] % 256) << "height";
    EXPECT_EQ(Le16(bytes, e + 6), 32u) << "bits per pixel";
    EXPECT_EQ(Le32(bytes, e + 8), png.size());
    const uint32_t offset = Le32(bytes, e + 12);
    EXPECT_EQ(offset, expectedOffset);
    // Stops the test on a bad offset, since std::equal would read past the end of the file.
    ASSERT_LE(offset + png.size(), bytes.size());
    EXPECT_TRUE(std::equal(png.begin(), png.end(), bytes.begin() + offset)) << "the PNG as it is";
    expectedOffset += uint32_t(png.size());
  }
  // No bytes may follow the last picture.
  EXPECT_EQ(expectedOffset, bytes.size());
}

TEST(IcoPack, RefusesWhatIsNoIconPicture) {
  ScratchDir dir;
  const auto d = dir.Path();
  WriteBytes(d / "text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  const std::string ico = (d / "out.ico").string();
  EXPECT_NE(RunPacker(ico + " " + (d / "text.png").string()), 0) << "not a PNG";
  EXPECT_NE(RunPacker(ico + " " + (d / "missing.png").string()), 0) << "no file";
  EXPECT_NE(RunPacker(ico), 0) << "no picture at all";
}

}  // namespace
