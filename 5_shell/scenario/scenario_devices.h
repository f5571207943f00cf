#pragma once
// The machine as a scenario drives it: a hand-set clock, a focus flag, a
// key table and a joystick reading. Nothing here waits or reads real time.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "1_platform/platform_services.h"

class SimClock : public Clock {
 public:
  uint32_t now = 0;
  uint32_t NowMs() override { return now; }
};

// No window: nothing to pump or wait for; only the focus is scripted.
class SimEvents : public EventSource {
 public:
  bool focused = true;
  void PumpEvents() override {}
  void WaitEvents(int) override {}
  void PostWakeUp() override {}
  bool HasFocus() override { return focused; }
};

class SimKeyboard : public KeyboardSource {
 public:
  uint8_t keys[256] = {};
  void ReadKeys(uint8_t (&table)[256]) override { std::memcpy(table, keys, sizeof keys); }
};

// Positions from -1000 to 1000 on a raw axis of 0..2000, so the input
// component's own scaling and dead zone apply.
class SimJoystick : public JoystickSource {
 public:
  static constexpr int32_t kRawMax = 2000;
  bool present = false;
  JoystickReading reading = Centred();

  static JoystickReading Centred() {
    JoystickReading r;
    r.maxX = r.maxY = r.maxZ = kRawMax;
    r.x = r.y = r.z = kRawMax / 2;
    return r;
  }
  bool Read(JoystickReading& out) override {
    if (!present) return false;
    out = reading;
    return true;
  }
};

// Start-up failures go to standard error; there is nobody to click a box.
class StderrMessages : public MessageBoxSink {
 public:
  void ShowError(const std::string& caption, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
};

// The display as the scenario has it: lost between "screen lost" and
// "screen back", so that frames then tick the timer and draw nothing.
// Pictures go on to a real screen when there is one.
class SimScreen : public Presenter {
 public:
  bool lost = false;
  Presenter* real = nullptr;
  bool RestoreIfLost() override { return !lost; }
  void Present(const Surface16& backSurface) override {
    if (real && real->RestoreIfLost()) real->Present(backSurface);
  }
};
