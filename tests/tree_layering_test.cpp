// The tree's layering, read from every #include of the sources: a layer
// includes only from the layers below it, and SDL's and X11's headers only
// in sdl/ folders (benches and the window tests aside), so the core builds
// and runs without a window system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The rule: each layer and the layers it may include from (its own always).
// A layer sees only what is below it, so it can be built and tested without
// the ones above; sound needs no world, and the pictures' data sits just
// above the platform. Folders not named here (tools, tests, bench, fuzz)
// may include anything.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"1_platform", {}},
    {"assets", {"1_platform"}},
    {"2_world", {"1_platform", "assets"}},
    {"3_sound", {"1_platform"}},
    {"4_units", {"1_platform", "assets", "2_world", "3_sound"}},
    {"5_shell", {"1_platform", "assets", "2_world", "3_sound", "4_units"}},
    {"6_hosts", {"1_platform", "assets", "2_world", "3_sound", "4_units", "5_shell"}},
};

// Where SDL's or X11's headers may be included besides sdl/ folders (the
// dependency builder's check is a program of SDL calls alone).
const std::vector<std::string> kWindowSystemAllowedUnder = {"bench/", "tests/window/",
                                                            "tools/deps/check/"};

const std::vector<std::string> kTopFolders = {"1_platform", "assets",  "2_world", "3_sound",
                                              "4_units",    "5_shell", "6_hosts", "tools",
                                              "tests",      "bench",   "fuzz"};

struct Include {
  std::string file;  // from the source root, as "2_world/obstacles.cpp"
  int line = 0;
  bool quoted = false;
  std::string target;  // from the source root for a quoted include found there
};

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

bool IsSource(const fs::path& p) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc"};
  return kExtensions.count(p.extension().string()) > 0;
}

std::vector<Include> ReadIncludes() {
  const fs::path root = REVERISCAPE_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<Include> all;
  for (const std::string& top : kTopFolders) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (!std::regex_search(text, m, include)) continue;
        Include inc{file, line, m[1] == "\"", m[2]};
        // A quoted name that is a file beside the includer means that file.
        if (inc.quoted) {
          const fs::path beside = (entry.path().parent_path() / inc.target).lexically_normal();
          if (fs::exists(beside)) inc.target = fs::relative(beside, root).generic_string();
        }
        all.push_back(inc);
      }
    }
  }
  return all;
}

bool IsWindowSystemHeader(const std::string& name) {
  return name.rfind("SDL", 0) == 0 || name.rfind("X11/", 0) == 0;
}

bool MayIncludeWindowSystem(const std::string& file) {
  if (file.find("/sdl/") != std::string::npos) return true;
  for (const std::string& under : kWindowSystemAllowedUnder)
    if (file.rfind(under, 0) == 0) return true;
  return false;
}

std::string Names(const std::set<std::string>& layers) {
  if (layers.empty()) return "nothing above itself";
  std::string s;
  for (const std::string& l : layers) s += (s.empty() ? "" : ", ") + l;
  return s;
}

TEST(TreeLayering, IncludesPointOnlyDown) {
  const std::vector<Include> includes = ReadIncludes();
  ASSERT_FALSE(includes.empty()) << "no sources under " << REVERISCAPE_SOURCE_DIR;
  for (const Include& inc : includes) {
    const auto from = kMayInclude.find(TopFolder(inc.file));
    if (!inc.quoted || from == kMayInclude.end()) continue;
    const std::string to = TopFolder(inc.target);
    if (to == from->first || from->second.count(to)) continue;
    ADD_FAILURE() << inc.file << ":" << inc.line << ": includes \"" << inc.target
                  << "\": " << from->first << " -> " << to << " points up (" << from->first
                  << " may include " << Names(from->second) << ")";
  }
}

TEST(TreeLayering, WindowSystemHeadersOnlyInSdlFolders) {
  const std::vector<Include> includes = ReadIncludes();
  ASSERT_FALSE(includes.empty()) << "no sources under " << REVERISCAPE_SOURCE_DIR;
  for (const Include& inc : includes) {
    if (!IsWindowSystemHeader(inc.target) || MayIncludeWindowSystem(inc.file)) continue;
    ADD_FAILURE() << inc.file << ":" << inc.line << ": includes " << (inc.quoted ? '"' : '<')
                  << inc.target << (inc.quoted ? '"' : '>')
                  << " outside an sdl/ folder: " << TopFolder(inc.file) << " -> SDL";
  }
}

}  // namespace
