// reveriscape_icongen OUTPUT_DIR NAME: draws the game's icon in the desktop's
// usual sizes and writes OUTPUT_DIR/<n>x<n>/apps/NAME.png for each, the
// layout of an icon theme.
#include <filesystem>
#include <iostream>
#include <string>

#include "../artgen/png_write.h"
#include "shield_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: reveriscape_icongen OUTPUT_DIR NAME\n";
    return 2;
  }
  constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
  try {
    for (int size : kSizes) {
      const std::string n = std::to_string(size);
      const std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
      std::filesystem::create_directories(dir);
      const std::string path = (dir / (std::string(argv[2]) + ".png")).string();
      WriteRgbaPng(path, size, size, DrawShieldIcon(size));
    }
  } catch (const std::exception& e) {
    std::cerr << "reveriscape_icongen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
