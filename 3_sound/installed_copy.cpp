/*
 * Extends a failed-open message with a hint at the installed copy, but only when a relative name
 * is missing here and a regular file of that name exists there.
 */
#include "3_sound/installed_copy.h"

#include <filesystem>
#include <system_error>

#include "1_platform/installed_place.h"

std::string InstalledDataDir() { return InstalledPlaceDir(); }

std::string MentionInstalledCopy(const std::string& message, const std::string& fileName,
                                 const std::string& installedDir) {
  namespace fs = std::filesystem;
  const fs::path name(fileName);
  if (installedDir.empty() || name.is_absolute()) return message;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as there and gets no
  // hint.
  if (fs::exists(fs::symlink_status(name, ec))) return message;  // there, but unreadable
  const fs::path copy = fs::path(installedDir) / name;
  if (!fs::is_regular_file(copy, ec)) return message;
  return message + ". The installed game has it as \"" + copy.lexically_normal().string() +
         "\": start the game in \"" + fs::path(installedDir).lexically_normal().string() + "\", " +
         InstalledPlaceStartedBy();
}
