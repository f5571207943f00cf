/*
 * Turns the settings text into GameSettings and back. ParseSettings cuts the text into lines and
 * hands each name and value to ReadSetting, which changes the settings when it accepts the value
 * and otherwise returns the reason that becomes a warning. SettingsText writes the same names out
 * again, with the refused lines at the end. Both directions go by StateTakesKeys and
 * InputStateSettingName for the key rows, so a changed name changes what is read as well as what
 * is written.
 */
#include "5_shell/settings/settings_text.h"

#include <charconv>
#include <optional>

#include "1_platform/same_name.h"
#include "5_shell/scenario/key_names.h"

namespace {
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// from_chars stops at the first character that is no digit, so the end is checked as well: "12px"
// parses as 12 with characters left over and is refused. A number too big for int comes back as an
// error. A minus is taken, a leading plus is not.
std::optional<int> WholeNumber(std::string_view s, int lowest, int highest) {
  s = Trim(s);
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// "A x B" or "A,B": two whole numbers around a separator.
template <typename Pair>
std::optional<Pair> NumberPair(std::string_view s, char separator, int lowest, int highest) {
  // "1282x1002" splits at index 4. WholeNumber trims both halves, so "1282 x 1002" reads the same,
  // but the separator is matched exactly and a capital X is refused. A second separator stays in
  // the right half and fails there.
  const auto at = s.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const auto a = WholeNumber(s.substr(0, at), lowest, highest);
  const auto b = WholeNumber(s.substr(at + 1), lowest, highest);
  if (!a || !b) return std::nullopt;
  return Pair{*a, *b};
}

// Far beyond any desktop, well inside what a window system takes.
constexpr int kLargestWindow = 16384, kFarthestPlace = 32767;

// Up to three key names, spaces between; nothing at all is no key.
std::optional<std::array<int32_t, kKeysPerState>> KeyRow(std::string_view s, std::string& bad) {
  std::array<int32_t, kKeysPerState> row{};
  size_t count = 0;
  while (!(s = Trim(s)).empty()) {
    const auto end = s.find_first_of(" \t");
    const std::string_view name = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    const auto key = FindKeyName(name);
    if (!key || key->isState) {
      bad = "unknown key '" + std::string(name) + "'";
      return std::nullopt;
    }
    // Tested before the store, so a fourth name never writes past the row.
    if (count == row.size()) {
      bad = "more than three keys";
      return std::nullopt;
    }
    row[count++] = key->code;
  }
  return row;
}

// The codes of a row that name keys, in order.
std::vector<int32_t> BoundCodes(const KeyTable& keys, int state) {
  std::vector<int32_t> codes;
  for (int i = 0; i < kKeysPerState; ++i) {
    const int32_t code = keys[kKeysPerState * state + i];
    if (code >= 1 && code <= 255) codes.push_back(code);
  }
  return codes;
}

// States the keyboard does not reach are passed over, so naming one in the file is reported as an
// unknown setting.
std::optional<int> InputStateNamed(std::string_view name) {
  for (int n = 0; n < kInputStateCount; ++n)
    if (StateTakesKeys(n) && SameNameIgnoringCase(name, InputStateSettingName(n))) return n;
  return std::nullopt;
}

constexpr std::string_view kKeyPrefix = "key.";

// Reads one "name = value" line into `s`; empty, or what was wrong (and
// then `s` is as it was).
std::string ReadSetting(std::string_view name, std::string_view value, GameSettings& s) {
  if (SameNameIgnoringCase(name, "screen")) {
    if (SameNameIgnoringCase(value, "fullscreen")) {
      s.fullScreen = true;
    } else if (SameNameIgnoringCase(value, "window")) {
      s.fullScreen = false;
    } else {
      return "screen is 'fullscreen' or 'window', not '" + std::string(value) + "'";
    }
    return {};
  }
  if (SameNameIgnoringCase(name, "window-size")) {
    if (auto size = NumberPair<WindowSize>(value, 'x', 1, kLargestWindow)) {
      s.windowSize = size;
      return {};
    }
    return "window-size is WIDTHxHEIGHT in pixels, not '" + std::string(value) + "'";
  }
  if (SameNameIgnoringCase(name, "window-place")) {
    if (auto place = NumberPair<WindowPlace>(value, ',', -kFarthestPlace, kFarthestPlace)) {
      s.windowPlace = place;
      return {};
    }
    return "window-place is X,Y in pixels, not '" + std::string(value) + "'";
  }
  if (SameNameIgnoringCase(name, "scaling")) {
    if (auto mode = ParseScaleMode(value)) {
      s.scaling = mode;
      return {};
    }
    return "scaling is nearest, whole or sharp, not '" + std::string(value) + "'";
  }
  if (SameNameIgnoringCase(name, "volume")) {
    if (auto volume = WholeNumber(value, 0, 100)) {
      s.volume = *volume;
      return {};
    }
    return "volume is a whole number from 0 to 100, not '" + std::string(value) + "'";
  }
  // The size test makes a bare "key." an unknown setting, as no state name follows the prefix.
  if (name.size() > kKeyPrefix.size() &&
      SameNameIgnoringCase(name.substr(0, kKeyPrefix.size()), kKeyPrefix)) {
    const auto state = InputStateNamed(name.substr(kKeyPrefix.size()));
    if (!state) return "unknown setting '" + std::string(name) + "'";
    std::string bad;
    const auto row = KeyRow(value, bad);
    if (!row) return bad + " for " + std::string(name);
    // The usual keys written back as they came keep the shipped row as it
    // is, gaps included.
    const KeyTable defaults = DefaultKeyTable();
    // Both lists drop the zeros before they are compared, as SettingsText writes no gaps. A
    // shipped row of 65, 0, 66 would be written as two names and read as 65, 66, 0; the lists
    // match, so the row goes back to 65, 0, 66. Order counts: 66, 65 is a new binding.
    std::vector<int32_t> asked;
    for (int32_t code : *row)
      if (code) asked.push_back(code);
    if (asked == BoundCodes(defaults, *state)) {
      for (int i = 0; i < kKeysPerState; ++i)
        s.keys[kKeysPerState * *state + i] = defaults[kKeysPerState * *state + i];
    } else {
      // All three slots are replaced, so keys bound before do not linger: one name gives its code
      // and two zeros, an empty value three zeros.
      for (int i = 0; i < kKeysPerState; ++i) s.keys[kKeysPerState * *state + i] = (*row)[i];
    }
    return {};
  }
  return "unknown setting '" + std::string(name) + "'";
}
}  // namespace

bool StateTakesKeys(int state) {
  // Built once, on the first call. The answer depends on the shipped keys alone, so a state the
  // player has left without keys still takes them.
  static const KeyTable shipped = DefaultKeyTable();
  return !BoundCodes(shipped, state).empty();
}

std::string InputStateSettingName(int state) {
  switch (state) {
    case InputUp:
      return "up";
    case InputDown:
      return "down";
    case InputLeft:
      return "left";
    case InputRight:
      return "right";
    case InputFire:
      return "fire";
    case InputRebuild:
      return "rebuild";
    case InputQuit:
      return "quit";
    default:
      return "button" + std::to_string(state - 3);  // states 5.. are buttons 2..
  }
}

ParsedSettings ParseSettings(std::string_view text, const std::string& fileName) {
  ParsedSettings parsed;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines count too, so the number in a warning matches the one an editor
    // shows.
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // edited on Windows
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    std::string problem;
    // Just the first '=' splits the line; a later one belongs to the value.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      problem = "not a 'name = value' line";
    } else {
      // Lines apply in order to one GameSettings that starts at the defaults, so a repeated name
      // leaves the last accepted value.
      problem =
          ReadSetting(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), parsed.settings);
    }
    if (!problem.empty()) {
      // The line changes nothing: what it would have set keeps its default.
      parsed.warnings.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + problem +
                                "; line ignored");
      // Kept untrimmed but without its line end, which SettingsText adds again.
      parsed.settings.notUnderstood.emplace_back(raw);
    }
  }
  return parsed;
}

std::string SettingsText(const GameSettings& s) {
  std::string t;
  t += "# reveriscape's settings, one \"name = value\" a line. The game writes this file\n"
       "# again when you change its window (your own comments are not kept); edit it\n"
       "# while the game is not running. Take a line out to have its default back.\n"
       "# The command line's --window, --fullscreen and --scaling override it for one run.\n"
       "\n"
       "# How the game starts: fullscreen or window (Alt+Enter switches).\n";
  t += std::string("screen = ") + (s.fullScreen ? "fullscreen" : "window") + "\n";
  t += "\n"
       "# The window's inside in pixels, and where its top-left corner sits on the\n"
       "# desktop. Without them the window is the largest whole multiple of the\n"
       "# picture that fits, in the middle.\n";
  // An unset size or place is written as a commented sample, which the parser skips, so it is
  // still unset after the next reading.
  if (s.windowSize)
    t += "window-size = " + std::to_string(s.windowSize->w) + "x" +
         std::to_string(s.windowSize->h) + "\n";
  else
    t += "#window-size = 1282x1002\n";
  if (s.windowPlace)
    t += "window-place = " + std::to_string(s.windowPlace->x) + "," +
         std::to_string(s.windowPlace->y) + "\n";
  else
    t += "#window-place = 100,50\n";
  t += "\n"
       "# How the picture fills the screen: nearest (one stretch), whole (whole\n"
       "# multiples only, wider borders) or sharp (whole multiples, then smoothed\n"
       "# to fit; the default).\n";
  t += s.scaling ? std::string("scaling = ") + ScaleModeName(*s.scaling) + "\n"
                 : std::string("#scaling = sharp\n");
  t += "\n"
       "# Sound volume, 0 (silent) to 100 (every sound as it was made).\n";
  t += "volume = " + std::to_string(s.volume) + "\n";
  t += "\n"
       "# The keys of each input state: up to three names, spaces between; nothing\n"
       "# after \"=\" leaves the state without keys. Names: A to Z, 0 to 9, F1 to F24,\n"
       "# KP0 to KP9 (the keypad), Up, Down, Left, Right, Space, Return, Escape, Tab,\n"
       "# Backspace, Shift, Control, Alt, Home, End, PageUp, PageDown, Insert, Delete,\n"
       "# and VK1 to VK255 for any other Windows virtual-key code. Letters go by their\n"
       "# labels in the keyboard layout, the rest by their place. Fire attacks;\n"
       "# button2 and button9 are the joystick's buttons of those numbers.\n";
  for (int n = 0; n < kInputStateCount; ++n) {
    if (!StateTakesKeys(n)) continue;
    std::string line = std::string(kKeyPrefix) + InputStateSettingName(n) + " =";
    // A state without keys comes out as its name and "=" with nothing after it. KeyRow reads that
    // as three zeros; leaving the line out would bring the shipped keys back.
    for (int32_t code : BoundCodes(s.keys, n)) line += " " + KeyNameOf(code);
    t += line + "\n";
  }
  // Lines that are refused again at the next reading are kept again, while the heading above them
  // starts with '#' and is dropped, so it does not pile up.
  if (!s.notUnderstood.empty()) {
    t += "\n"
         "# Lines the game did not understand, kept as they were written:\n";
    for (const std::string& line : s.notUnderstood) t += line + "\n";
  }
  return t;
}
