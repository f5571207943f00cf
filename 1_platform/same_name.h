#pragma once
// Names of pictures, waves and keys are matched with letter case ignored
// (plain ASCII case: every name the game uses is ASCII).
#include <cctype>
#include <string_view>

inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
