/*
 * Finds, reads and writes the player's settings file, leaving the format to ParseSettings and
 * SettingsText. SettingsFilePath gives the path that the other two take. LoadSettingsFile tells
 * through found whether a file was there and readable; SaveSettingsFile does not look at it, so
 * the caller has to decide by it whether to save.
 */
#include "5_shell/settings/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "5_shell/settings/replace_file.h"

namespace {
// A browser build uses none of these three names, hence the attribute.
[[maybe_unused]] constexpr char kFolder[] = "reveriscape";
[[maybe_unused]] constexpr char kFileName[] = "settings.conf";

[[maybe_unused]] std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::string SettingsFilePath() {
#if defined(__EMSCRIPTEN__)
  return {};  // a page keeps nothing between visits
#elif defined(_WIN32)
  const std::string base = Variable("APPDATA");
  if (base.empty()) return {};
  return base + "\\" + kFolder + "\\" + kFileName;
#else
  // A relative XDG_CONFIG_HOME is invalid and is to be ignored.
  std::string base = Variable("XDG_CONFIG_HOME");
  if (base.empty() || base.front() != '/') {
    const std::string home = Variable("HOME");
    if (home.empty()) return {};
    base = home + "/.config";
  }
  return base + "/" + kFolder + "/" + kFileName;
#endif
}

SettingsFileRead LoadSettingsFile(const std::string& path) {
  SettingsFileRead read;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return read;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file sets the fail bit on text and not on in, so it still parses, to the defaults.
  if (in) text << in.rdbuf();
  // The type is tested too, because opening a folder as a stream can succeed on some systems.
  if (!in || in.bad() || !std::filesystem::is_regular_file(status)) {
    read.found = SettingsFileRead::Found::Unreadable;
    read.parsed.warnings.push_back("cannot read " + path +
                                   "; the game's defaults are used and the file is left as it is");
    return read;
  }
  read.found = SettingsFileRead::Found::Yes;
  read.parsed = ParseSettings(text.str(), path);
  return read;
}

std::string SaveSettingsFile(const std::string& path, const GameSettings& settings) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has no folder part and goes straight to the writing.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) return "cannot make the folder " + folder.string() + ": " + error.message();
  return ReplaceFileContents(path, SettingsText(settings));
}
