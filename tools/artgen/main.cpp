// reveriscape_artgen OUTPUT_DIR [name...]: draws the catalogue's pictures
// and writes OUTPUT_DIR/<name>.png for each (all of them without names).
#include <cstring>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "palette.h"
#include "pictures.h"
#include "png_write.h"

namespace {
struct Job {
  const char* name;
  std::function<Canvas()> draw;
  int key;  // palette index of the colour key; -1 for 24-bit pictures
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: reveriscape_artgen OUTPUT_DIR [name...]\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Job> jobs = {
      {"unit0", [] { return DrawUnitSheet("unit0"); }, kKeyWhite},
      {"unit1", [] { return DrawUnitSheet("unit1"); }, kKeyWhite},
      {"unit2", [] { return DrawUnitSheet("unit2"); }, kKeyWhite},
      {"unitbl", [] { return DrawUnitSheet("unitbl"); }, kKeyWhite},
      {"bg", DrawGround, kKeyWhite},
      {"castle", DrawCastle, -1},
      {"faceWall", DrawFaceWall, kKeyWhite},
      {"Rwall", DrawRightWall, kKeyWhite},
      {"LWall", DrawLeftWall, kKeyWhite},
      {"side", DrawSideStrip, kKeyWhite},
      {"flag", DrawFlag, kKeyBlue},
      {"weapon", DrawWeaponIcons, kKeyAqua},
      {"compas", DrawCompass, kKeyYellow},
      {"scr", DrawTitle, -1},
  };
  std::vector<const Job*> chosen;
  for (const Job& j : jobs) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || !std::strcmp(argv[i], j.name);
    if (wanted) chosen.push_back(&j);
  }
  try {
    // Drawing is pure and independent per picture, so it runs in parallel;
    // quantising and writing stay on this thread.
    std::vector<std::future<Canvas>> drawn;
    for (const Job* j : chosen) drawn.push_back(std::async(std::launch::async, j->draw));
    for (size_t i = 0; i < chosen.size(); ++i) {
      Canvas c = drawn[i].get();
      const std::string path = dir + "/" + chosen[i]->name + ".png";
      if (chosen[i]->key < 0)
        WriteRgbPng(path, c, {255, 255, 255});
      else
        WriteIndexedPng(path, c.width, c.height, Quantise(c, chosen[i]->key), SharedPalette());
      std::cout << "wrote " << path << " (" << c.width << " x " << c.height << ")\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "reveriscape_artgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
