#pragma once
// A scenario for the headless driver: a line-based script of frames, held
// keys, joystick readings, enemy turns, reseeds, focus changes, menu clicks,
// pictures and state prints. Parsed whole before anything runs, so a typo
// on line 900 stops the run before frame 1.
#include <cstdint>
#include <deque>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Some twenty hours of recorded play (a frame is a line of about ten
// bytes); a file beyond it is refused before a byte of it is read.
inline constexpr uint64_t kMaxScenarioBytes = 64ull << 20;
// The longest line any command needs (a long lag list) is far shorter.
inline constexpr size_t kMaxScenarioLineBytes = 64u << 10;

// "file:line: reason", or "path: reason" for a file that cannot be read.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A key held by the scenario: a virtual-key code, or an input state whose
// first bound key is pressed (resolved against the form's key table).
struct KeyRef {
  bool isState = false;
  int32_t code = 0;  // virtual-key code, or input state index
  bool operator==(const KeyRef&) const = default;
};

enum class CommandKind : uint8_t {
  Frames,   // count, lags
  Hold,     // keys
  Release,  // keys
  ReleaseAll,
  JoyAxis,    // axis 'x' 'y' 'z', value -1000..1000
  JoyButton,  // value 1..32, down
  JoyNone,
  Turns,          // count
  TurnsPerFrame,  // count
  Reseed,         // seed
  FocusLose,
  FocusGain,
  ScreenLost,  // frames tick the timer but the display cannot draw
  ScreenBack,
  Menu,  // text: exit, N1, N2, save
  Png,   // text: file path
  Print,
  PrintEvery,  // count
  PrintOff,
};

// Small and of one size: a long recording holds millions of them.
struct Command {
  CommandKind kind{};
  char axis = 0;
  bool down = false;
  int32_t line = 0;
  int32_t value = 0;
  uint32_t seed = 0;
  int64_t count = 0;
  // Where its lags (Frames), keys (Hold, Release) or text (Menu, Png) stand
  // in the scenario's tables; the frames lines that keep the last lag list
  // all point at the one copy of it.
  uint32_t from = 0, size = 0;
};

struct Scenario {
  std::string name;              // as given on the command line: used in messages
  std::deque<Command> commands;  // grows block by block, never copied whole
  // Words that hold for the whole run, wherever they stand in the file:
  // the step numbers of the sound threads' draws ("sound-draw N"), and
  // whether the state is printed when the run ends ("print end").
  std::vector<uint64_t> soundDraws;
  bool printAtEnd = false;
  // A recording's marks: its "version" line, and the "recording begins"
  // and "recording ends" lines that tell a whole recording from one cut short.
  bool hasVersion = false;
  bool recordingBegins = false;
  bool recordingEnds = false;

  std::vector<uint32_t> lagTable;
  std::vector<KeyRef> keyTable;
  std::string textTable;
  std::span<const uint32_t> Lags(const Command& c) const {
    return std::span(lagTable).subspan(c.from, c.size);
  }
  std::span<const KeyRef> Keys(const Command& c) const {
    return std::span(keyTable).subspan(c.from, c.size);
  }
  std::string_view Text(const Command& c) const {
    return std::string_view(textTable).substr(c.from, c.size);
  }
};

// Raises ScenarioError naming `name` and the line.
Scenario ParseScenario(std::string_view text, const std::string& name);
// Reads and parses the file line by line; a missing file names the path and
// the system's reason. A file of more than `maxBytes` is refused.
Scenario LoadScenario(const std::string& path, uint64_t maxBytes = kMaxScenarioBytes);
