#include "5_shell/scenario/scenario.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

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

// A word from the file as a message shows it: at most this many bytes of
// it, cut between characters, and "…" where it goes on.
constexpr size_t kShownWordBytes = 40;

std::string Shown(std::string_view word) {
  if (word.size() <= kShownWordBytes) return std::string(word);
  size_t cut = kShownWordBytes;
  for (int back = 0; back < 3 && cut > 0 && (uint8_t(word[cut]) & 0xc0) == 0x80; ++back) --cut;
  return std::string(word.substr(0, cut)) + "\u2026";
}

class LineParser {
 public:
  LineParser(const std::string& name, int line, std::span<const std::string_view> words)
      : name_(name), line_(line), words_(words) {}

  [[noreturn]] void Fail(const std::string& reason) const {
    // The words come from the file as they are: shown escaped where a
    // terminal would act on them or a NUL would cut the message short.
    throw ScenarioError(PrintableText(name_) + ":" + std::to_string(line_) + ": " +
                        PrintableText(reason));
  }

  size_t Size() const { return words_.size(); }
  std::string_view Word(size_t i) const { return words_[i]; }
  // The word as a message quotes it.
  std::string Quoted(size_t i) const { return "'" + Shown(words_[i]) + "'"; }

  // Exactly `n` words after the command word.
  void Expect(size_t n, const char* usage) const {
    if (words_.size() != n + 1) Fail(Quoted(0) + " takes " + usage);
  }

  int64_t Number(size_t i, int64_t lowest, int64_t highest, const char* what) const {
    return NumberIn(words_[i], lowest, highest, what);
  }

  int64_t NumberIn(std::string_view w, int64_t lowest, int64_t highest, const char* what) const {
    int64_t v = 0;
    const char* end = w.data() + w.size();
    auto [p, ec] = std::from_chars(w.data(), end, v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && p == end && (v < lowest || v > highest)))
      Fail(std::string(what) + " '" + Shown(w) + "' is out of range (" + std::to_string(lowest) +
           " to " + std::to_string(highest) + ")");
    if (ec != std::errc() || p != end) Fail("bad number '" + Shown(w) + "' for " + what);
    return v;
  }

  // Appends the comma-separated lags of word i to `lags`.
  void LagList(size_t i, std::vector<uint32_t>& lags) const {
    std::string_view rest = words_[i];
    while (true) {
      const size_t comma = rest.find(',');
      lags.push_back(static_cast<uint32_t>(NumberIn(rest.substr(0, comma), 0, kMaxLag, "lag")));
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
  }

  // Appends the keys named from word `from` on to `keys`.
  void Keys(size_t from, std::vector<KeyRef>& keys) const {
    if (words_.size() <= from) Fail(Quoted(0) + " needs at least one key name");
    for (size_t i = from; i < words_.size(); ++i) {
      auto k = FindKeyName(words_[i]);
      if (!k) Fail("unknown key " + Quoted(i));
      keys.push_back(*k);
    }
  }

  int line() const { return line_; }

 private:
  const std::string& name_;
  int line_;
  std::span<const std::string_view> words_;
};

void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
}

// The words of a recording that hold for the whole run; false for any other word.
bool ParseRunWord(const LineParser& p, Scenario& s) {
  const std::string_view verb = p.Word(0);
  if (SameNameIgnoringCase(verb, "version")) {
    p.Expect(1, "the version of the game that made the recording");
    if (p.Word(1) != GameVersion())
      p.Fail("recorded by reveriscape " + Shown(p.Word(1)) + ", this is reveriscape " +
             GameVersion());
    s.hasVersion = true;
  } else if (SameNameIgnoringCase(verb, "recording")) {
    p.Expect(1, "'begins' or 'ends'");
    if (SameNameIgnoringCase(p.Word(1), "begins"))
      s.recordingBegins = true;
    else if (SameNameIgnoringCase(p.Word(1), "ends"))
      s.recordingEnds = true;
    else
      p.Fail("a recording 'begins' or 'ends', not '" + Shown(p.Word(1)) + "'");
  } else if (SameNameIgnoringCase(verb, "sound-draw")) {
    p.Expect(1, "the number of a step of the random generator");
    const auto step = static_cast<uint64_t>(p.Number(1, 1, INT64_MAX, "step number"));
    if (!s.soundDraws.empty() && step <= s.soundDraws.back())
      p.Fail("sound draws go in rising order, and " + Shown(p.Word(1)) + " is not above " +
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

// The lag list that frames lines without one of their own keep running at.
struct LagRun {
  uint32_t from = 0, size = 0;
};

// Where the entries a line is about to append to `table` will stand.
template <typename Table>
uint32_t Next(const Table& table) {
  return static_cast<uint32_t>(table.size());
}

Command ParseLine(const LineParser& p, Scenario& s, LagRun& lastLags) {
  Command c;
  c.line = p.line();
  const std::string_view verb = p.Word(0);
  if (SameNameIgnoringCase(verb, "frames")) {
    c.kind = CommandKind::Frames;
    if (p.Size() != 2 && !(p.Size() == 4 && SameNameIgnoringCase(p.Word(2), "lag")))
      p.Fail("'frames' takes a count and optionally 'lag MS' or 'lag MS,MS,...'");
    c.count = p.Number(1, 0, kMaxCount, "frame count");
    if (p.Size() == 4) {
      lastLags.from = Next(s.lagTable);
      p.LagList(3, s.lagTable);
      lastLags.size = Next(s.lagTable) - lastLags.from;
    }
    c.from = lastLags.from;
    c.size = lastLags.size;
  } else if (SameNameIgnoringCase(verb, "hold")) {
    c.kind = CommandKind::Hold;
    c.from = Next(s.keyTable);
    p.Keys(1, s.keyTable);
    c.size = Next(s.keyTable) - c.from;
  } else if (SameNameIgnoringCase(verb, "release")) {
    if (p.Size() == 2 && SameNameIgnoringCase(p.Word(1), "all")) {
      c.kind = CommandKind::ReleaseAll;
    } else {
      c.kind = CommandKind::Release;
      c.from = Next(s.keyTable);
      p.Keys(1, s.keyTable);
      c.size = Next(s.keyTable) - c.from;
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
        p.Fail("a button is 'down' or 'up', not " + p.Quoted(3));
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
      p.Fail("focus is 'lose' or 'gain', not " + p.Quoted(1));
  } else if (SameNameIgnoringCase(verb, "screen")) {
    p.Expect(1, "'lost' or 'back'");
    if (SameNameIgnoringCase(p.Word(1), "lost"))
      c.kind = CommandKind::ScreenLost;
    else if (SameNameIgnoringCase(p.Word(1), "back"))
      c.kind = CommandKind::ScreenBack;
    else
      p.Fail("the screen is 'lost' or 'back', not " + p.Quoted(1));
  } else if (SameNameIgnoringCase(verb, "menu")) {
    p.Expect(1, "one of exit, N1, N2, save");
    c.kind = CommandKind::Menu;
    std::string_view text;
    for (const char* item : {"exit", "N1", "N2", "save"})
      if (SameNameIgnoringCase(p.Word(1), item)) text = item;
    if (text.empty()) p.Fail("unknown menu item " + p.Quoted(1));
    c.from = Next(s.textTable);
    s.textTable += text;
    c.size = Next(s.textTable) - c.from;
  } else if (SameNameIgnoringCase(verb, "png")) {
    p.Expect(1, "a file name");
    c.kind = CommandKind::Png;
    c.from = Next(s.textTable);
    s.textTable += p.Word(1);
    c.size = Next(s.textTable) - c.from;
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
    p.Fail("unknown word " + p.Quoted(0));
  }
  return c;
}

// Builds a scenario from its lines, one at a time, as they are read.
class ScenarioReader {
 public:
  explicit ScenarioReader(const std::string& name) {
    s_.name = name;
    s_.lagTable.push_back(16);  // the lag until the first "lag"
    lastLags_ = {0, 1};
  }

  // One line, without its end of line.
  void Line(std::string_view line) {
    ++number_;
    if (line.size() > kMaxScenarioLineBytes)
      LineParser(s_.name, number_, {})
          .Fail("the line is longer than " + std::to_string(kMaxScenarioLineBytes) + " bytes");
    // A byte-order mark, as some editors write it, is no part of the first word.
    constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
    if (number_ == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    SplitWords(line, words_);
    if (words_.empty()) return;
    const LineParser p(s_.name, number_, words_);
    if (!ParseRunWord(p, s_)) s_.commands.push_back(ParseLine(p, s_, lastLags_));
  }

  // The scenario could not be held: where the reading got to, never a bare
  // "std::bad_alloc".
  [[noreturn]] void OutOfMemory() {
    // Room for the message first, let go of in place (a move would ask for
    // memory itself).
    s_.commands.clear();
    std::vector<uint32_t>().swap(s_.lagTable);
    std::vector<KeyRef>().swap(s_.keyTable);
    std::string().swap(s_.textTable);
    const std::string name = PrintableText(s_.name);
    throw ScenarioError(name + ":" + std::to_string(number_) +
                        ": there is not enough memory to hold the scenario up to this line");
  }

  Scenario Finish() { return std::move(s_); }

 private:
  Scenario s_;
  int number_ = 0;
  LagRun lastLags_;
  std::vector<std::string_view> words_;
};

std::string TooLong(uint64_t maxBytes) {
  return "more than the " + std::to_string(maxBytes) + " bytes a scenario may be";
}
}  // namespace

Scenario ParseScenario(std::string_view text, const std::string& name) {
  if (text.size() > kMaxScenarioBytes)
    throw ScenarioError(PrintableText(name) + ": it is " + std::to_string(text.size()) +
                        " bytes, " + TooLong(kMaxScenarioBytes));
  ScenarioReader reader(name);
  try {
    while (!text.empty()) {
      const size_t end = std::min(text.find('\n'), text.size());
      reader.Line(text.substr(0, end));
      text.remove_prefix(std::min(end + 1, text.size()));
    }
    return reader.Finish();
  } catch (const std::bad_alloc&) {
    reader.OutOfMemory();
  }
}

Scenario LoadScenario(const std::string& path, uint64_t maxBytes) {
  const std::string shownPath = PrintableText(path);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status))
    throw ScenarioError(shownPath + ": " + std::strerror(EISDIR));
  if (std::filesystem::is_regular_file(status)) {
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes)
      throw ScenarioError(shownPath + ": it is " + std::to_string(size) + " bytes, " +
                          TooLong(maxBytes));
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ScenarioError(shownPath + ": " + std::strerror(errno));
  ScenarioReader reader(path);
  try {
    // Read a block at a time; only the line being read is copied, and no
    // more of it than a line may hold.
    std::vector<char> block(64u << 10);
    std::string line;
    uint64_t total = 0;
    while (file) {
      file.read(block.data(), std::streamsize(block.size()));
      if (file.bad()) throw ScenarioError(shownPath + ": " + std::strerror(errno));
      const auto got = size_t(file.gcount());
      total += got;
      // A file that grew since, or a pipe: what is read counts.
      if (total > maxBytes)
        throw ScenarioError(shownPath + ": it goes on for " + TooLong(maxBytes));
      std::string_view rest(block.data(), got);
      for (size_t end; (end = rest.find('\n')) != std::string_view::npos;
           rest.remove_prefix(end + 1)) {
        if (line.empty()) {
          reader.Line(rest.substr(0, end));
        } else {
          line.append(rest.substr(0, std::min(end, kMaxScenarioLineBytes + 1 - line.size())));
          reader.Line(line);
          line.clear();
        }
      }
      line.append(rest.substr(0, kMaxScenarioLineBytes + 1 - line.size()));
      if (line.size() > kMaxScenarioLineBytes) reader.Line(line);  // refused at once
    }
    if (!line.empty()) reader.Line(line);
    return reader.Finish();
  } catch (const std::bad_alloc&) {
    reader.OutOfMemory();
  }
}
