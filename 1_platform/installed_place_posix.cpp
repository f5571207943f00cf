/*
 * Finds the data directory from a build-time definition, and the program's directory from the link
 * /proc/self/exe, empty if unreadable.
 */
#include <filesystem>
#include <system_error>

#include "1_platform/installed_place.h"

#ifndef REVERISCAPE_DATA_DIR
#define REVERISCAPE_DATA_DIR ""
#endif

std::string InstalledDataDir() { return REVERISCAPE_DATA_DIR; }

std::string ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}
