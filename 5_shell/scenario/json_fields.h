#pragma once
// Reads one JSON line of the headless driver into flat fields ("Hero.X",
// "ObstacleZ[3]") with each value's text as written, so two lines can be
// compared field by field and the first difference named.
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// In the order the line writes them, so the first difference is the first
// one a reader meets.
using JsonFields = std::vector<std::pair<std::string, std::string>>;

class JsonFieldReader {
 public:
  explicit JsonFieldReader(const std::string& text) : s_(text) {}

  // Nothing when the line is not one well-formed JSON value.
  std::optional<JsonFields> Read() {
    JsonFields out;
    if (!Value("", out)) return std::nullopt;
    Space();
    if (i_ != s_.size()) return std::nullopt;
    return out;
  }

 private:
  void Space() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool Take(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool String(std::string& text) {
    Space();
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    const size_t start = i_++;
    while (i_ < s_.size() && s_[i_] != '"') i_ += (s_[i_] == '\\') ? 2 : 1;
    if (i_ >= s_.size()) return false;
    ++i_;
    text = s_.substr(start, i_ - start);
    return true;
  }
  bool Value(const std::string& path, JsonFields& out) {
    Space();
    if (i_ >= s_.size()) return false;
    if (s_[i_] == '{') {
      ++i_;
      if (Take('}')) return out.emplace_back(path, "{}"), true;
      do {
        std::string key;
        if (!String(key) || !Take(':')) return false;
        key = key.substr(1, key.size() - 2);
        if (!Value(path.empty() ? key : path + "." + key, out)) return false;
      } while (Take(','));
      return Take('}');
    }
    if (s_[i_] == '[') {
      ++i_;
      if (Take(']')) return out.emplace_back(path, "[]"), true;
      int n = 0;
      do {
        if (!Value(path + "[" + std::to_string(n++) + "]", out)) return false;
      } while (Take(','));
      return Take(']');
    }
    std::string text;
    if (s_[i_] == '"') {
      if (!String(text)) return false;
    } else {
      const size_t start = i_;
      while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']' &&
             !std::isspace(static_cast<unsigned char>(s_[i_])))
        ++i_;
      text = s_.substr(start, i_ - start);
      if (text.empty()) return false;
    }
    out.emplace_back(path, text);
    return true;
  }

  const std::string& s_;
  size_t i_ = 0;
};

// The first field that differs, as "name: expected X, got Y"; empty when equal.
inline std::string FirstFieldDifference(const JsonFields& expected, const JsonFields& actual) {
  const std::map<std::string, std::string> got(actual.begin(), actual.end());
  const std::map<std::string, std::string> wanted(expected.begin(), expected.end());
  for (const auto& [key, value] : expected) {
    auto it = got.find(key);
    if (it == got.end()) return key + ": expected " + value + ", missing";
    if (it->second != value) return key + ": expected " + value + ", got " + it->second;
  }
  for (const auto& [key, value] : actual)
    if (!wanted.count(key)) return key + ": not expected, got " + value;
  return {};
}
