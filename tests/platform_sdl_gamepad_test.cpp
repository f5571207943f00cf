// Pads through SDL's controller database: a virtual pad whose driver
// numbers its controls oddly, made known by a mapping, reads by what its
// controls are and walks the hero.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "1_platform/input.h"
#include "1_platform/sdl/sdl_gamepad_reading.h"
#include "1_platform/sdl/sdl_joystick.h"
#include "4_units/unit.h"
#include "tests/support/fakes.h"
#include "tests/units_game_fixture.h"

namespace {
constexpr int kAxes = 4, kButtons = 12;

// Nothing like the database's usual order: the south button is the
// driver's button 5, the left stick its axes 2 and 3.
constexpr char kOddPadLayout[] =
    "Odd Pad,a:b5,b:b4,x:b7,y:b6,back:b9,start:b8,leftshoulder:b0,rightshoulder:b1,"
    "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a2,lefty:a3,";

// Builds the exact set of expected states, so a comparison also fails on any extra state. With an
// empty list it means that nothing is on.
std::bitset<kInputStateCount> Only(std::initializer_list<int> states) {
  std::bitset<kInputStateCount> b;
  for (int s : states) b.set(s);
  return b;
}

// A virtual SDL joystick with four axes, twelve buttons and one hat. PlugIn has to succeed before
// the other methods are used, since they work on the open handle. A control that was set keeps its
// value until Release or another call changes it.
class OddPad {
 public:
  // Plugs the pad in; the controller subsystem must be up.
  bool PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // so SDL makes up no mapping of its own
    desc.naxes = kAxes;
    desc.nbuttons = kButtons;
    desc.nhats = 1;
    desc.vendor_id = 0x1209;
    desc.product_id = 0x0d0d;
    desc.name = "Odd Pad";
    // Attaching gives a device index, negative on failure. The handle opened from it is what the
    // setters and Guid need.
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) return false;
    handle_ = SDL_JoystickOpen(index_);
    return handle_ != nullptr;
  }
  // Closes the handle before detaching the device. Both members are reset, so a second call, such
  // as the destructor's after TearDown, does nothing.
  void Unplug() {
    if (handle_) SDL_JoystickClose(handle_);
    handle_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  ~OddPad() { Unplug(); }

  std::string Guid() const {
    // 32 hexadecimal digits and the closing zero.
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(handle_), text, sizeof text);
    return text;
  }
  void Release() {
    for (int a = 0; a < kAxes; ++a) SDL_JoystickSetVirtualAxis(handle_, a, 0);
    for (int b = 0; b < kButtons; ++b) SDL_JoystickSetVirtualButton(handle_, b, 0);
    SDL_JoystickSetVirtualHat(handle_, 0, SDL_HAT_CENTERED);
  }
  void Button(int b) { SDL_JoystickSetVirtualButton(handle_, b, 1); }
  void Axis(int a, int16_t value) { SDL_JoystickSetVirtualAxis(handle_, a, value); }
  void Hat(Uint8 hat) { SDL_JoystickSetVirtualHat(handle_, 0, hat); }

 private:
  int index_ = -1;
  SDL_Joystick* handle_ = nullptr;
};

// Starts SDL's controller support for each test and plugs in the odd pad without a mapping. Tests
// that need the mapping add it themselves.
class InputSdlGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!StartControllers()) GTEST_SKIP() << SDL_GetError();
    SDL_JoystickUpdate();
    // A real device could be read in place of the virtual one or add its own states, so the test
    // is skipped.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
    ASSERT_TRUE(pad.PlugIn()) << SDL_GetError();
    input.joystick = &source;
    input.focus = &focus;
  }
  // Undoes SetUp in reverse: the source lets go of the pad, the pad is unplugged, and only then
  // does the subsystem stop. GoogleTest also calls this after a skip in SetUp, so each step must
  // cope with nothing having been started.
  void TearDown() override {
    source.Shutdown();
    pad.Unplug();
    StopControllers();
  }
  // Remembers whether the start worked, so that StopControllers gives back the subsystem only once
  // for each successful start.
  bool StartControllers() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started_;
  }
  void StopControllers() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
  }
  // A mapping line is the device's GUID followed by its name and layout. The GUID comes from the
  // open handle, so the pad must be plugged in.
  std::string Mapping() { return pad.Guid() + "," + kOddPadLayout; }
  std::bitset<kInputStateCount> Frame() {
    input.Update();
    return input.States();
  }

  OddPad pad;
  SdlJoystickSource source;
  FocusedEvents focus;
  TDXInput input;

 private:
  bool started_ = false;
};

TEST_F(InputSdlGamepad, UnknownPadKeepsItsRawNumbers) {
  pad.Button(5);
  EXPECT_EQ(Frame(), Only({4 + 5}));  // button 6 in the joystick's own numbering
  pad.Release();
  // Without a mapping, axis 0 is the horizontal one, although the layout above would put the stick
  // on axis 2.
  pad.Axis(0, -32768);
  EXPECT_EQ(Frame(), Only({InputLeft}));
}

TEST_F(InputSdlGamepad, KnownPadReadsByItsControls) {
  // SDL returns 1 for a new mapping and 0 when it replaces one it already had.
  ASSERT_EQ(SDL_GameControllerAddMapping(Mapping().c_str()), 1) << SDL_GetError();
  // A button or axis of -1 leaves that kind of control at rest, so each row moves just what it
  // names.
  struct Case {
    const char* what;
    int button = -1;
    Uint8 hat = SDL_HAT_CENTERED;
    int axis = -1;
    int16_t value = 0;
    std::bitset<kInputStateCount> on;
  };
  // The numbers are the driver's, translated by kOddPadLayout: button 5 is a and button 8 is
  // start. Button 11 is missing from the layout and so does nothing. An axis value of 12000 is
  // below half of 32767 and stays in the dead zone.
  const Case cases[] = {
      {"south attacks", 5, SDL_HAT_CENTERED, -1, 0, Only({InputFire})},
      {"east is button 2", 4, SDL_HAT_CENTERED, -1, 0, Only({InputButton2})},
      {"start rebuilds", 8, SDL_HAT_CENTERED, -1, 0, Only({InputRebuild})},
      {"back quits", 9, SDL_HAT_CENTERED, -1, 0, Only({InputQuit})},
      {"a button the game leaves unbound", 11, SDL_HAT_CENTERED, -1, 0, Only({})},
      {"D-pad up", -1, SDL_HAT_UP, -1, 0, Only({InputUp})},
      {"D-pad down and left", -1, SDL_HAT_LEFTDOWN, -1, 0, Only({InputLeft, InputDown})},
      {"left stick left", -1, SDL_HAT_CENTERED, 2, -32768, Only({InputLeft})},
      {"left stick down", -1, SDL_HAT_CENTERED, 3, 32767, Only({InputDown})},
      {"left stick within the dead zone", -1, SDL_HAT_CENTERED, 2, 12000, Only({})},
      {"the driver's axis 0 is not the stick", -1, SDL_HAT_CENTERED, 0, -32768, Only({})},
  };
  for (const Case& c : cases) {
    // Clears the control of the row before, which would otherwise still be held.
    pad.Release();
    if (c.button >= 0) pad.Button(c.button);
    pad.Hat(c.hat);
    if (c.axis >= 0) pad.Axis(c.axis, c.value);
    EXPECT_EQ(Frame(), c.on) << c.what;
  }
}

TEST_F(InputSdlGamepad, MappingFromTheEnvironmentAndHotPlug) {
  // SDL reads the variable as the controller subsystem starts.
  const std::string mapping = Mapping();
  // The mapping text is taken before this, while the pad is still open. Everything is then shut
  // down in the order of TearDown, so that the next start reads the variable.
  source.Shutdown();
  pad.Unplug();
  StopControllers();
  ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1), 0);
  const bool started = StartControllers();
  // The variable is removed before the result is checked, so a failed start cannot leave it set
  // for later tests.
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  ASSERT_TRUE(started) << SDL_GetError();

  JoystickReading r;
  EXPECT_FALSE(source.Read(r));  // nothing plugged in yet
  ASSERT_TRUE(pad.PlugIn()) << SDL_GetError();
  pad.Button(9);
  EXPECT_EQ(Frame(), Only({InputQuit}));
  pad.Unplug();
  // Button 9 was still down when the pad went away; its state must not stay on.
  EXPECT_EQ(Frame(), Only({}));
  // The pad comes back with the same GUID, so the mapping applies again without being added a
  // second time.
  ASSERT_TRUE(pad.PlugIn()) << SDL_GetError();
  pad.Hat(SDL_HAT_RIGHT);
  EXPECT_EQ(Frame(), Only({InputRight}));
}

TEST(InputSdlGamepadButtons, EveryGameButtonHasOnePadButton) {
  // Counts the pad buttons for each game button from 1 to 32. A result of 0 means the pad button
  // has no game button and is not counted.
  int pads[33] = {};
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const int game = GameButtonForPadButton(static_cast<SDL_GameControllerButton>(b));
    // The range is asserted first because the result is used as an index into pads.
    ASSERT_GE(game, 0);
    ASSERT_LE(game, 32);
    if (game) ++pads[game];
  }
  for (int game = 1; game <= 32; ++game) EXPECT_LE(pads[game], 1) << "button " << game;
  EXPECT_EQ(GameButtonForPadButton(SDL_CONTROLLER_BUTTON_A), 1);
  // Game button n is bit n - 1 of the reading, so 31 reaches InputRebuild and 32 reaches
  // InputQuit.
  EXPECT_EQ(GameButtonForPadButton(SDL_CONTROLLER_BUTTON_START), 31);
  EXPECT_EQ(GameButtonForPadButton(SDL_CONTROLLER_BUTTON_BACK), 32);
}

// The whole way from the pad to the hero: the form's input reads the pad
// each frame and the hero walks.
class GamepadWalkTest : public InputSdlGamepad {
 protected:
  void SetUp() override {
    InputSdlGamepad::SetUp();
    // A skip or failed assertion in the base only leaves the base's SetUp, so it has to be checked
    // again here.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(SDL_GameControllerAddMapping(Mapping().c_str()), 1) << SDL_GetError();
    ResetGameState();
    SetRandomSeed(0);
    FormServices services;
    services.joystick = &source;
    services.events = &focus;
    services.presenter = &screen_;
    form_ = std::make_unique<TForm1>(DrivenGameServices(services));
    // Form1 is a plain pointer to the form that form_ owns, so TearDown sets it to null once the
    // form is gone.
    Form1 = form_.get();
    form_->FormCreate();
    form_->Show();
  }
  void TearDown() override {
    // The form goes first, while the joystick source it was given still works; the base then shuts
    // down the source and the pad.
    form_.reset();
    Form1 = nullptr;
    ResetGameState();
    InputSdlGamepad::TearDown();
  }
  // Calls the timer handler directly, so the frames do not depend on real time passing.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Form1->DXTimer1Timer(10);
  }

 private:
  // Stands in for the display: it reports that nothing was lost and discards each picture.
  class Screen : public Presenter {
   public:
    bool RestoreIfLost() override { return true; }
    void Present(const Surface16&) override {}
  } screen_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(GamepadWalkTest, DPadAndLeftStickWalkTheHero) {
  const double startX = Hero->X, startY = Hero->Y;
  pad.Hat(SDL_HAT_UP);
  Frames(8);
  EXPECT_LT(Hero->Y, startY);
  EXPECT_EQ(Hero->X, startX);
  // Centres the hat, so that the walk to the right comes from the stick alone and Y has to stay
  // where it is.
  pad.Release();
  const double upY = Hero->Y;
  pad.Axis(2, 32767);  // the left stick, to the right
  Frames(8);
  EXPECT_GT(Hero->X, startX);
  EXPECT_EQ(Hero->Y, upY);
}
}  // namespace
