/*
 * Builds an ordered list of directories and walks it until one holds an entry of the wanted name.
 * The order decides which copy wins, and empty or repeated directories are dropped while the list
 * is built. The failure text walks the same list again, so it shows the paths that were tried.
 */
#include "3_sound/sound_file_places.h"

#include <filesystem>
#include <system_error>

#include "1_platform/game_error.h"
#include "1_platform/installed_place.h"
#include "3_sound/file_bytes.h"

namespace fs = std::filesystem;

namespace {
bool SamePlace(const std::string& a, const std::string& b) {
  std::error_code ec;
  // An empty string names no directory to the file system, so "." stands in for it. On an error
  // the answer is false, so a place that cannot be compared stays in the list.
  return fs::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, ec);
}

fs::path InPlace(const DataPlace& place, const std::string& fileName) {
  return place.dir.empty() ? fs::path(fileName) : fs::path(place.dir) / fileName;
}
}  // namespace

std::vector<DataPlace> SoundFilePlaces() {
  std::vector<DataPlace> places{{"", "where the game was started"}};
  for (const DataPlace& p : {DataPlace{InstalledDataDir(), "the installed game's data"},
                             DataPlace{ExecutableDir(), "beside the game's program"}}) {
    if (p.dir.empty()) continue;
    bool known = false;
    for (const DataPlace& q : places) known = known || SamePlace(p.dir, q.dir);
    if (!known) places.push_back(p);
  }
  return places;
}

std::string FindDataFile(const std::string& fileName, const std::vector<DataPlace>& places) {
  if (fs::path(fileName).has_parent_path()) return fileName;
  for (const DataPlace& place : places) {
    std::error_code ec;
    const fs::path path = InPlace(place, fileName);
    // The link itself is tested, not its target: a dangling link counts as found and ends the
    // search.
    if (fs::exists(fs::symlink_status(path, ec))) return path.string();
  }
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a
  // literal + a string in an optimised build.
  std::string text = "Cannot find \"";
  text += fileName;
  text += "\", so the game plays without sound.\nIt looked in these places, in this order:";
  for (const DataPlace& place : places) {
    text += '\n';
    text += FullPath(InPlace(place, fileName).string());
    text += " (";
    text += place.what;
    text += ')';
  }
  throw GameError(text);
}
