// The keys the game reads beside its menu bar, frame by frame: none while
// the bar holds them; afterwards every key as it is held, except those
// pressed for the menu, which wait for their release. The joystick does
// not drive the menu and is never held back.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "1_platform/input.h"
#include "5_shell/menu_key_mask.h"
#include "tests/support/fakes.h"

namespace {
constexpr int VK_RETURN = 13, VK_ESCAPE = 27, VK_RIGHT = 39, VK_DOWN = 40, VK_F10 = 121;

class OneButtonStick : public JoystickSource {
 public:
  bool fire = false;
  bool Read(JoystickReading& r) override {
    r = {0, 2000, 1000, 0, 2000, 1000, 0, 2000, 1000, fire ? 1u : 0u};
    return true;
  }
};

// One frame: the key events since the last one, whether the bar holds the
// keys when the frame reads them, what is down then, and the states read.
struct Step {
  std::vector<int> menuPresses, releases;
  bool menuOpen;
  std::set<int> down;
  bool fire;
  std::set<int> states;
};

class MenuKeyMaskTest : public ::testing::Test {
 protected:
  MenuKeyMaskTest() {
    mask.menuHolds = [this] { return menuOpen; };
    input.keyboard = &mask;
    input.joystick = &stick;
    input.focus = &focus;
  }
  void Play(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      for (int vk : s.menuPresses) mask.MenuTookPress(static_cast<uint8_t>(vk));
      for (int vk : s.releases) mask.KeyReleased(static_cast<uint8_t>(vk));
      menuOpen = s.menuOpen;
      keys.held = s.down;
      stick.fire = s.fire;
      input.Update();
      std::set<int> on;
      for (int n = 0; n < kInputStateCount; ++n)
        if (input.State(n)) on.insert(n);
      EXPECT_EQ(on, s.states) << "frame " << i;
    }
  }

  bool menuOpen = false;
  HeldKeys keys;
  MenuKeyMask mask{&keys};
  OneButtonStick stick;
  FocusedEvents focus;
  TDXInput input;
};

TEST_F(MenuKeyMaskTest, AKeyHeldFromBeforeTheMenuActsAgainOnceItCloses) {
  Play({
      {{}, {}, false, {VK_RIGHT}, false, {InputRight}},
      {{VK_F10}, {}, true, {VK_RIGHT, VK_F10}, false, {}},  // F10 while walking
      {{}, {VK_F10}, true, {VK_RIGHT}, false, {}},
      // The Escape that closed the menu does not quit; Right walks on.
      {{VK_ESCAPE}, {}, false, {VK_RIGHT, VK_ESCAPE}, false, {InputRight}},
      {{}, {}, false, {VK_RIGHT, VK_ESCAPE}, false, {InputRight}},
      {{}, {VK_ESCAPE}, false, {VK_RIGHT}, false, {InputRight}},
      {{}, {}, false, {VK_RIGHT, VK_ESCAPE}, false, {InputRight, InputQuit}},
  });
}

TEST_F(MenuKeyMaskTest, TheKeysThatChoseAnItemWaitForTheirRelease) {
  Play({
      {{VK_F10}, {VK_F10}, true, {}, false, {}},
      {{VK_DOWN}, {}, true, {VK_DOWN}, false, {}},
      // Return chose and closed the menu: neither it nor the held Down acts.
      {{VK_RETURN}, {}, false, {VK_DOWN, VK_RETURN}, false, {}},
      {{}, {VK_RETURN}, false, {VK_DOWN}, false, {}},
      {{}, {VK_DOWN}, false, {}, false, {}},
      {{}, {}, false, {VK_DOWN}, false, {InputDown}},  // pressed again for the game
  });
}

TEST_F(MenuKeyMaskTest, TheMenuOpenAndClosedBetweenFramesStillKeepsItsKeys) {
  Play({
      {{}, {}, false, {VK_RIGHT}, false, {InputRight}},
      {{VK_F10, VK_DOWN, VK_ESCAPE},
       {VK_F10},
       false,
       {VK_RIGHT, VK_DOWN, VK_ESCAPE},
       false,
       {InputRight}},
  });
}

TEST_F(MenuKeyMaskTest, AReleaseTheEventsMissedStillEndsTheWait) {
  Play({
      {{VK_DOWN}, {}, false, {VK_DOWN}, false, {}},
      {{}, {}, false, {}, false, {}},  // let go while another window had the keys
      {{}, {}, false, {VK_DOWN}, false, {InputDown}},
  });
}

TEST_F(MenuKeyMaskTest, TheJoystickActsWhileTheMenuIsOpen) {
  Play({
      {{VK_F10}, {}, true, {VK_F10}, true, {InputFire}},
      {{VK_ESCAPE}, {VK_F10}, false, {VK_ESCAPE}, true, {InputFire}},
      {{}, {}, false, {VK_ESCAPE}, false, {}},
  });
}

TEST_F(MenuKeyMaskTest, WithoutAMenuBarEveryKeyReadsAsItIs) {
  mask.menuHolds = nullptr;
  Play({{{}, {}, true, {VK_RIGHT, VK_ESCAPE}, false, {InputRight, InputQuit}}});
}
}  // namespace
