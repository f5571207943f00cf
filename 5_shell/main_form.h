#pragma once
// The game's one window, Form1, with every component of the game: display,
// picture list, sprite engine, frame timer, input, sound output, wave list
// and main menu; its creation handler and the frame handler.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "1_platform/frame_timer.h"
#include "1_platform/image_catalogue.h"
#include "1_platform/input.h"
#include "1_platform/platform_services.h"
#include "1_platform/sprite_engine.h"
#include "1_platform/surface.h"
#include "3_sound/sound_file_places.h"
#include "3_sound/wave_list.h"
#include "4_units/game_parts.h"
#include "5_shell/menu.h"
#include "assets/catalogue.h"

class AudioDevice;

// The display: a 641 x 481 back surface composed in memory and presented.
class TDXDraw {
 public:
  Surface16 Surface{kSurfaceWidth, kSurfaceHeight};
  Presenter* presenter = nullptr;
  bool Initialized() const { return initialized_; }
  // Initialised, and the screen is there (restored if it was lost).
  bool CanDraw();
  void Flip();
  std::array<PaletteEntry, 256> ColorTable{}, DefColorTable{};
  void UpdatePalette() {}  // 16-bit picture: the palette changes nothing
  void MarkInitialized() { initialized_ = true; }

 private:
  bool initialized_ = false;
};

// Everything the form needs of the machine; any of them may be null in
// tests (that part then does nothing).
struct FormServices {
  Clock* clock = nullptr;
  EventSource* events = nullptr;
  Presenter* presenter = nullptr;
  TextWriter* text = nullptr;
  KeyboardSource* keyboard = nullptr;
  JoystickSource* joystick = nullptr;
  AudioDevice* audio = nullptr;
  MessageBoxSink* messages = nullptr;  // start-up failures the player must read
  PictureDecoder decoder;              // empty: pictures of the right size but no art
  // False where the caller runs every enemy turn itself (the headless
  // driver at the points its scenario names, tests, benches) instead of at
  // the thread's pace.
  bool startAIThread = true;
  // False: FormCreate reads no sound file (tests of the rules, benches).
  bool loadSounds = true;
  // Where FormCreate looks for "sound.dxg", first to last.
  std::vector<DataPlace> soundPlaces = SoundFilePlaces();
  // The turn the AI thread hands over; empty: the enemy's own (a recording
  // wraps it to note each turn).
  std::function<void()> enemyTurn;
};

class TForm1 {
 public:
  explicit TForm1(const FormServices& services);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  std::string Caption = "reveriscape";

  TDXImageList DXImageList1;
  TSpriteEngine DXSpriteEngine1;
  FrameTimer DXTimer1;
  TDXDraw DXDraw1;
  TMainMenu MainMenu1;
  TMenuItem File1, exit1, game1, N1, N2, N3, save1;
  TDXInput DXInput1;
  TDXSound DXSound1;
  TDXWaveList DXWaveList1{&DXSound1};
  // What the round start, the world builder and the units use of the above.
  GameParts Parts{{DXSpriteEngine1, DXImageList1}, DXInput1, DXWaveList1, N3.Caption};

  void FormCreate();
  void FormDestroy();
  void DXTimer1Timer(int32_t lagCount);
  void N1Click();
  void N2Click();
  void exit1Click();
  void save1Click();

  // The first showing: the display initialises, the pictures become
  // drawable and the sprite engine gets its surface.
  void Show();
  void Close();

  // The picture of one frame on the back surface: black, the sprites in
  // draw order, the status overlay.
  void ComposeFrame();
  // Writes the status overlay on the back surface.
  void DrawOverlay();
  // The game as it stands, composed as a frame composes it, on the screen
  // without running a frame: the window shows it while it waits for the
  // focus. The back surface and the drawn count are left as they were, so
  // the game's rules see nothing of it.
  void PresentStill(Presenter& presenter);

 private:
  void LoadSounds();

  FormServices services_;
  bool destroyed_ = false;
};

// The one form, set by the main block.
extern TForm1* Form1;
