// The committed pictures are the art generator's output: drawing them again
// gives the same files, byte for byte, so nobody can edit one by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "3_sound/file_bytes.h"
#include "tests/sound_test_device.h"

TEST(ArtGenerator, RedrawsEveryCommittedPictureByteForByte) {
  const std::filesystem::path committed = std::string(REVERISCAPE_SOURCE_DIR) + "/assets/pictures";
  const std::string tool = std::string(REVERISCAPE_BUILD_DIR) + "/tools/artgen/reveriscape_artgen";
  ScratchDir out;
  const std::string command = tool + " " + out.Path().string() + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(committed)) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    const auto drawn = out.Path() / entry.path().filename();
    SCOPED_TRACE(entry.path().filename().string());
    ASSERT_TRUE(std::filesystem::exists(drawn)) << "the generator does not draw it";
    EXPECT_TRUE(ReadWholeFile(drawn.string()) == ReadWholeFile(entry.path().string()))
        << "differs from the generator's output";
  }
  EXPECT_GT(pictures, 0);
}
