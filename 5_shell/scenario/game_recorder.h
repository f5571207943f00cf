#pragma once
// Records a game played in the real window as a scenario that the headless
// driver replays to the very same state: each frame's lag, the keys and the
// joystick as the input update read them, the enemy turns between frames,
// the reseed values, focus and screen changes, menu clicks, and the places
// of the sound threads' random draws among the main thread's. Every frame's
// lines are written as soon as it has run, so a crash keeps the game up to
// its last frame; the last line marks the end of a whole recording, so one
// cut short is told apart. One game at a time records into a file.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "1_platform/exclusive_file.h"
#include "1_platform/platform_services.h"

class FrameTimer;
class TForm1;

class GameRecorder {
 public:
  GameRecorder();
  ~GameRecorder();
  GameRecorder(const GameRecorder&) = delete;
  GameRecorder& operator=(const GameRecorder&) = delete;

  // Opens the file (refused while another game records into it), removes
  // the final state of an earlier recording there, and writes the header;
  // empty on success, else the reason, printable. Call before the form is
  // created, with the loop's clock: the generator starts over as at process
  // start, and the recording takes over its reseeds.
  std::string Begin(const std::string& path, Clock& clock);

  // The form's machine parts, seen through the recording.
  KeyboardSource* Keyboard(KeyboardSource* real);
  JoystickSource* Joystick(JoystickSource* real);
  Presenter* Screen(Presenter* real);
  std::function<void()> EnemyTurn(std::function<void()> turn);
  // Once the form exists: its menu clicks are noted before they act.
  void Attach(TForm1& form);

  // From the message loop: after each frame, and at each change of focus.
  void FrameRan(int32_t lagCount, const FrameTimer& timer);
  void FocusChanged(bool active, const FrameTimer& timer);

  // The game has ended, whichever way: the last lines, the final state in
  // FILE.state. Returns the final state line. Called again, it does nothing.
  std::string End();

  bool Ended() const { return ended_; }
  // A write failed: told on standard error at once, the game plays on, and
  // the recording stops there, without its end mark.
  bool Failed() const { return failed_; }
  const std::string& FinalState() const { return finalState_; }

 private:
  class KeyboardTap;
  class JoystickTap;
  class ScreenTap;

  void Note(const std::string& line);
  void NoteTurn();
  void NoteSoundDraw(uint64_t step);
  // The game quit since the last look: the state is taken now.
  bool CheckQuit(bool inFrame = false);
  void Finish(bool quitInFrame);
  void WritePending();
  // Each frame's lines go out in one write.
  void Put(const std::string& text) { chunk_ += text; }
  void Flush();
  void WriteFailed(const std::string& what, const std::string& reason);
  void AdvanceUnfocused(uint32_t to);

  ExclusiveFile file_;
  std::string chunk_;  // written at the end of the frame
  std::string path_;
  TForm1* form_ = nullptr;
  std::unique_ptr<KeyboardTap> keyboard_;
  std::unique_ptr<JoystickTap> joystick_;
  std::unique_ptr<ScreenTap> screen_;

  std::vector<std::string> pending_;  // lines for the next frame
  int64_t pendingTurns_ = 0;
  std::mutex soundMutex_;
  std::vector<uint64_t> soundDraws_;  // from the sound threads

  uint32_t origin_ = 0;   // the clock when recording began: the scenario's 0
  uint32_t simNow_ = 0;   // where the scenario's clock stands
  int64_t lastLag_ = -1;  // the lag the scenario keeps, -1 before any
  bool simFocused_ = true;
  bool quitNoted_ = false;  // "menu exit" is among the lines already
  int64_t frames_ = 0;
  int32_t lastLagCount_ = 0;
  bool begun_ = false;
  bool ended_ = false;
  bool failed_ = false;
  std::string finalState_;
};
