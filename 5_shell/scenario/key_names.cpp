/*
 * Translates key names into virtual-key codes and back, and gives each input state a key to fall
 * back on. FindKeyName tries the state names, the named keys, single letters and digits, and last
 * the numbered families, which NumberedKey parses. KeyNameOf goes the other way through the same
 * key table, so a name it writes for a code from 1 to 255 is read back as that code.
 */
#include "5_shell/scenario/key_names.h"

#include <cctype>
#include <string>

#include "1_platform/input.h"
#include "1_platform/same_name.h"

namespace {
struct NamedCode {
  const char* name;
  int32_t code;
};

// Order matters where two names share a code: both are read, but KeyNameOf writes the first, so 13
// becomes "Return" and 27 "Escape".
constexpr NamedCode kKeys[] = {
    {"Up", 38},       {"Down", 40},   {"Left", 37},     {"Right", 39},  {"Space", 32},
    {"Return", 13},   {"Enter", 13},  {"Escape", 27},   {"Esc", 27},    {"Tab", 9},
    {"Backspace", 8}, {"Shift", 16},  {"Control", 17},  {"Alt", 18},    {"Home", 36},
    {"End", 35},      {"PageUp", 33}, {"PageDown", 34}, {"Insert", 45}, {"Delete", 46},
};

// Every state the scenario may hold by name, with its fallback key.
constexpr NamedCode kStates[] = {
    {"InputUp", InputUp},           {"InputDown", InputDown},       {"InputLeft", InputLeft},
    {"InputRight", InputRight},     {"InputFire", InputFire},       {"InputButton2", InputButton2},
    {"InputButton9", InputButton9}, {"InputRebuild", InputRebuild}, {"InputQuit", InputQuit},
};

// "F1".."F24" -> 112.., "KP0".."KP9" -> 96..105.
std::optional<int32_t> NumberedKey(std::string_view name, std::string_view prefix, int first,
                                   int lowest, int highest) {
  // At least one character must follow the prefix, so a bare "KP" is no key.
  if (name.size() <= prefix.size() || !SameNameIgnoringCase(name.substr(0, prefix.size()), prefix))
    return std::nullopt;
  int n = 0;
  for (char c : name.substr(prefix.size())) {
    // The bound is tested before the multiplication, so n never passes 1009 and a long run of
    // digits cannot overflow it.
    if (!std::isdigit(static_cast<unsigned char>(c)) || n > 100) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < lowest || n > highest) return std::nullopt;
  // "F5" gives 112 + (5 - 1) = 116.
  return first + (n - lowest);
}
}  // namespace

std::optional<KeyRef> FindKeyName(std::string_view name) {
  // The flag in the KeyRef tells a state from a key: true here, false for every key below, since
  // the two kinds of code are separate numberings.
  for (const NamedCode& s : kStates)
    if (SameNameIgnoringCase(name, s.name)) return KeyRef{true, s.code};
  for (const NamedCode& k : kKeys)
    if (SameNameIgnoringCase(name, k.name)) return KeyRef{false, k.code};
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (std::isalpha(c)) return KeyRef{false, std::toupper(c)};  // VK_A.. = 'A'..
    if (std::isdigit(c)) return KeyRef{false, c};                // VK_0.. = '0'..
  }
  if (auto f = NumberedKey(name, "F", 112, 1, 24)) return KeyRef{false, *f};
  if (auto kp = NumberedKey(name, "KP", 96, 0, 9)) return KeyRef{false, *kp};
  if (auto vk = NumberedKey(name, "VK", 1, 1, 255)) return KeyRef{false, *vk};
  return std::nullopt;
}

std::string KeyNameOf(int32_t code) {
  for (const NamedCode& k : kKeys)
    if (k.code == code) return k.name;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
    return std::string(1, static_cast<char>(code));
  // The reverse of NumberedKey: 116 - 111 gives "F5".
  if (code >= 112 && code < 112 + 24) return std::string("F").append(std::to_string(code - 111));
  if (code >= 96 && code <= 105) return "KP" + std::to_string(code - 96);
  return "VK" + std::to_string(code);
}

int32_t FallbackKeyForState(int32_t state) {
  switch (state) {
    case InputUp:
      return 75;  // K
    case InputDown:
      return 74;  // J
    case InputLeft:
      return 72;  // H
    case InputRight:
      return 76;  // L
    case InputFire:
      return 90;  // Z
    case InputButton2:
      return 88;  // X
    case InputButton9:
      return 113;  // F2
    case InputRebuild:
      return 123;  // F12
    case InputQuit:
      return 27;  // Escape
    default:
      // 0 stands for no fallback key.
      return 0;
  }
}
