#include "5_shell/scenario/scenario.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "1_platform/printable_text.h"
#include "1_platform/same_name.h"
#include "5_shell/scenario/game_version.h"
#include "5_shell/scenario/key_names.h"

namespace {
// Frames and turns of one command; far more than any scenario needs, small
// enough that a slip of the finger does not run for hours.
constexpr int64_t kMaxCount = 10'000'000;
// Any step of the game's 32-bit millisecond clock: a recorded game may have
// paused for hours, or seen its clock stepped back (a lag past 2^31 wraps).
constexpr int64_t kMaxLag = UINT32_MAX;

class LineParser {
 public:
  LineParser(const std::string& name, int line, std::vector<std::string> words)
      : name_(name), line_(line), words_(std::move(words)) {}

  [[noreturn]] void Fail(const std::string& reason) const {
    // The words come from the file as they are: shown escaped where a
    // terminal would act on them or a NUL would cut the message short.
    throw ScenarioError(PrintableText(name_) + ":" + std::to_string(line_) + ": " +
                        PrintableText(reason));
  }

  size_t Size() const { return words_.size(); }
  const std::string& Word(size_t i) const { return words_[i]; }

  // Exactly `n` words after the command word.
  void Expect(size_t n, const char* usage) const {
    if (words_.size() != n + 1) Fail("'" + words_[0] + "' takes " + usage);
  }

  int64_t Number(size_t i, int64_t lowest, int64_t highest, const char* what) const {
    const std::string& w = words_[i];
    int64_t v = 0;
    const char* end = w.data() + w.size();
    auto [p, ec] = std::from_chars(w.data(), end, v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && p == end && (v < lowest || v > highest)))
      Fail(std::string(what) + " '" + w + "' is out of range (" + std::to_string(lowest) + " to " +
           std::to_string(highest) + ")");
    if (ec != std::errc() || p != end) Fail(std::string("bad number '") + w + "' for " + what);
    return v;
  }

  std::vector<uint32_t> LagList(size_t i) const {
    std::vector<uint32_t> lags;
    std::string_view rest = words_[i];
    while (true) {
      const size_t comma = rest.find(',');
      const std::string item(rest.substr(0, comma));
      LineParser one(name_, line_, {words_[0], item});
      lags.push_back(static_cast<uint32_t>(one.Number(1, 0, kMaxLag, "lag")));
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
    return lags;
  }

  std::vector<KeyRef> Keys(size_t from) const {
    if (words_.size() <= from) Fail("'" + words_[0] + "' needs at least one key name");
    std::vector<KeyRef> keys;
    for (size_t i = from; i < words_.size(); ++i) {
      auto k = FindKeyName(words_[i]);
      if (!k) Fail("unknown key '" + words_[i] + "'");
      keys.push_back(*k);
    }
    return keys;
  }

  int line() const { return line_; }

 private:
  const std::string& name_;
  int line_;
  std::vector<std::string> words_;
};

std::vector<std::string> SplitWords(std::string_view line) {
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    if (j > i) words.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The words of a recording that hold for the whole run; false for any other word.
bool ParseRunWord(const LineParser& p, Scenario& s) {
  const std::string& verb = p.Word(0);
  if (SameNameIgnoringCase(verb, "version")) {
    p.Expect(1, "the version of the game that made the recording");
    if (p.Word(1) != GameVersion())
      p.Fail("recorded by reveriscape " + p.Word(1) + ", this is reveriscape " + GameVersion());
    s.hasVersion = true;
  } else if (SameNameIgnoringCase(verb, "recording")) {
    p.Expect(1, "'begins' or 'ends'");
    if (SameNameIgnoringCase(p.Word(1), "begins"))
      s.recordingBegins = true;
    else if (SameNameIgnoringCase(p.Word(1), "ends"))
      s.recordingEnds = true;
    else
      p.Fail("a recording 'begins' or 'ends', not '" + p.Word(1) + "'");
  } else if (SameNameIgnoringCase(verb, "sound-draw")) {
    p.Expect(1, "the number of a step of the random generator");
    const auto step = static_cast<uint64_t>(p.Number(1, 1, INT64_MAX, "step number"));
    if (!s.soundDraws.empty() && step <= s.soundDraws.back())
      p.Fail("sound draws go in rising order, and " + p.Word(1) + " is not above " +
             std::to_string(s.soundDraws.back()));
    s.soundDraws.push_back(step);
  } else if (p.Size() == 2 && SameNameIgnoringCase(verb, "print") &&
             SameNameIgnoringCase(p.Word(1), "end")) {
    s.printAtEnd = true;
  } else {
    return false;
  }
  return true;
}

Command ParseLine(const LineParser& p, std::vector<uint32_t>& lastLags) {
  Command c;
  c.line = p.line();
  const std::string& verb = p.Word(0);
  if (SameNameIgnoringCase(verb, "frames")) {
    c.kind = CommandKind::Frames;
    if (p.Size() != 2 && !(p.Size() == 4 && SameNameIgnoringCase(p.Word(2), "lag")))
      p.Fail("'frames' takes a count and optionally 'lag MS' or 'lag MS,MS,...'");
    c.count = p.Number(1, 0, kMaxCount, "frame count");
    if (p.Size() == 4) lastLags = p.LagList(3);
    c.lags = lastLags;
  } else if (SameNameIgnoringCase(verb, "hold")) {
    c.kind = CommandKind::Hold;
    c.keys = p.Keys(1);
  } else if (SameNameIgnoringCase(verb, "release")) {
    if (p.Size() == 2 && SameNameIgnoringCase(p.Word(1), "all")) {
      c.kind = CommandKind::ReleaseAll;
    } else {
      c.kind = CommandKind::Release;
      c.keys = p.Keys(1);
    }
  } else if (SameNameIgnoringCase(verb, "joy")) {
    if (p.Size() == 2 && SameNameIgnoringCase(p.Word(1), "none")) {
      c.kind = CommandKind::JoyNone;
    } else if (p.Size() >= 2 && SameNameIgnoringCase(p.Word(1), "button")) {
      p.Expect(3, "'button K down' or 'button K up'");
      c.kind = CommandKind::JoyButton;
      c.value = static_cast<int32_t>(p.Number(2, 1, 32, "button"));
      if (SameNameIgnoringCase(p.Word(3), "down"))
        c.down = true;
      else if (!SameNameIgnoringCase(p.Word(3), "up"))
        p.Fail("a button is 'down' or 'up', not '" + p.Word(3) + "'");
    } else if (p.Size() == 3 &&
               (SameNameIgnoringCase(p.Word(1), "x") || SameNameIgnoringCase(p.Word(1), "y") ||
                SameNameIgnoringCase(p.Word(1), "z"))) {
      c.kind = CommandKind::JoyAxis;
      c.axis = static_cast<char>(std::tolower(static_cast<unsigned char>(p.Word(1)[0])));
      c.value = static_cast<int32_t>(p.Number(2, -1000, 1000, "axis position"));
    } else {
      p.Fail("'joy' takes 'x|y|z POSITION', 'button K down|up' or 'none'");
    }
  } else if (SameNameIgnoringCase(verb, "turns")) {
    p.Expect(1, "a count");
    c.kind = CommandKind::Turns;
    c.count = p.Number(1, 0, kMaxCount, "turn count");
  } else if (SameNameIgnoringCase(verb, "turns-per-frame")) {
    p.Expect(1, "a count");
    c.kind = CommandKind::TurnsPerFrame;
    c.count = p.Number(1, 0, 1000, "turn count");
  } else if (SameNameIgnoringCase(verb, "reseed")) {
    p.Expect(1, "a value from 0 to 4294967295");
    c.kind = CommandKind::Reseed;
    c.seed = static_cast<uint32_t>(p.Number(1, 0, UINT32_MAX, "reseed value"));
  } else if (SameNameIgnoringCase(verb, "focus")) {
    p.Expect(1, "'lose' or 'gain'");
    if (SameNameIgnoringCase(p.Word(1), "lose"))
      c.kind = CommandKind::FocusLose;
    else if (SameNameIgnoringCase(p.Word(1), "gain"))
      c.kind = CommandKind::FocusGain;
    else
      p.Fail("focus is 'lose' or 'gain', not '" + p.Word(1) + "'");
  } else if (SameNameIgnoringCase(verb, "screen")) {
    p.Expect(1, "'lost' or 'back'");
    if (SameNameIgnoringCase(p.Word(1), "lost"))
      c.kind = CommandKind::ScreenLost;
    else if (SameNameIgnoringCase(p.Word(1), "back"))
      c.kind = CommandKind::ScreenBack;
    else
      p.Fail("the screen is 'lost' or 'back', not '" + p.Word(1) + "'");
  } else if (SameNameIgnoringCase(verb, "menu")) {
    p.Expect(1, "one of exit, N1, N2, save");
    c.kind = CommandKind::Menu;
    for (const char* item : {"exit", "N1", "N2", "save"})
      if (SameNameIgnoringCase(p.Word(1), item)) c.text = item;
    if (c.text.empty()) p.Fail("unknown menu item '" + p.Word(1) + "'");
  } else if (SameNameIgnoringCase(verb, "png")) {
    p.Expect(1, "a file name");
    c.kind = CommandKind::Png;
    c.text = p.Word(1);
  } else if (SameNameIgnoringCase(verb, "print")) {
    if (p.Size() == 1) {
      c.kind = CommandKind::Print;
    } else if (p.Size() == 2 && SameNameIgnoringCase(p.Word(1), "off")) {
      c.kind = CommandKind::PrintOff;
    } else if (p.Size() == 3 && SameNameIgnoringCase(p.Word(1), "every")) {
      c.kind = CommandKind::PrintEvery;
      c.count = p.Number(2, 1, kMaxCount, "print interval");
    } else {
      p.Fail("'print' takes nothing, 'every N', 'off' or 'end'");
    }
  } else {
    p.Fail("unknown word '" + verb + "'");
  }
  return c;
}
}  // namespace

Scenario ParseScenario(const std::string& text, const std::string& name) {
  Scenario s;
  s.name = name;
  std::vector<uint32_t> lastLags{16};
  // A byte-order mark, as some editors write it, is no part of the first word.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                         : text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    LineParser p(name, number, std::move(words));
    if (!ParseRunWord(p, s)) s.commands.push_back(ParseLine(p, lastLags));
  }
  return s;
}

Scenario LoadScenario(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw ScenarioError(PrintableText(path) + ": " + std::strerror(EISDIR));
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ScenarioError(PrintableText(path) + ": " + std::strerror(errno));
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw ScenarioError(PrintableText(path) + ": " + std::strerror(errno));
  return ParseScenario(text.str(), path);
}
