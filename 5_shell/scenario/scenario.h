#pragma once
// A scenario for the headless driver: a line-based script of frames, held
// keys, joystick readings, enemy turns, reseeds, focus changes, menu clicks,
// pictures and state prints. Parsed whole before anything runs, so a typo
// on line 900 stops the run before frame 1.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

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

enum class CommandKind {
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

struct Command {
  CommandKind kind{};
  int line = 0;
  int64_t count = 0;
  std::vector<uint32_t> lags;
  std::vector<KeyRef> keys;
  char axis = 0;
  int32_t value = 0;
  bool down = false;
  uint32_t seed = 0;
  std::string text;
};

struct Scenario {
  std::string name;  // as given on the command line: used in messages
  std::vector<Command> commands;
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
};

// Raises ScenarioError naming `name` and the line.
Scenario ParseScenario(const std::string& text, const std::string& name);
// Reads the file first; a missing file names the path and the system's reason.
Scenario LoadScenario(const std::string& path);
