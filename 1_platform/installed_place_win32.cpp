#include <windows.h>

#include <filesystem>
#include <vector>

#include "1_platform/installed_place.h"

// The unpacked zip is the installed game: its files lie beside the exe,
// wherever the player put the folder; there is no fixed data directory.
std::string InstalledDataDir() { return {}; }

std::string ExecutableDir() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    if (got == 0) return {};
    if (got < name.size()) break;
    name.resize(name.size() * 2);  // a long path: truncated, try again
  }
  return std::filesystem::path(name.data()).parent_path().string();
}
