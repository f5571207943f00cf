#pragma once
// What the game needs of the machine it runs on, as interfaces: the SDL
// side implements them for the real window, tests and the headless driver
// implement them with tables and hand-set clocks.
#include <cstdint>
#include <string>

#include "1_platform/surface.h"

// A monotonic millisecond clock; 32 bits, wrapping.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t NowMs() = 0;
};

// The window system's message queue.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Dispatch every waiting event without blocking.
  virtual void PumpEvents() = 0;
  // Block until an event arrives (dispatching it) or timeoutMs passes;
  // timeoutMs < 0 waits without limit.
  virtual void WaitEvents(int timeoutMs) = 0;
  // Any thread: wake a WaitEvents so hand-overs get served.
  virtual void PostWakeUp() = 0;
  // Whether the game's window is the active one (frames and input only then).
  virtual bool HasFocus() = 0;
};

// Puts the finished back surface on the screen.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Whether the screen can take a picture now; recreates a lost render
  // target first. False skips the frame.
  virtual bool RestoreIfLost() = 0;
  virtual void Present(const Surface16& backSurface) = 0;
};

// Writes overlay text on the back surface (white, transparent background).
class TextWriter {
 public:
  virtual ~TextWriter() = default;
  virtual void TextOut(Surface16& surface, int x, int y, const std::string& utf8) = 0;
};

// Raw key table: entry[vk] has bit 7 set while that virtual key is down.
class KeyboardSource {
 public:
  virtual ~KeyboardSource() = default;
  virtual void ReadKeys(uint8_t (&table)[256]) = 0;
};

struct JoystickReading {
  int32_t minX = 0, maxX = 0, x = 0;
  int32_t minY = 0, maxY = 0, y = 0;
  int32_t minZ = 0, maxZ = 0, z = 0;
  uint32_t buttons = 0;  // bit k-1 set while button k (1..32) is down
  // The first hat (the D-pad), held toward each side: it steers like the stick.
  bool padUp = false, padDown = false, padLeft = false, padRight = false;
};

class JoystickSource {
 public:
  virtual ~JoystickSource() = default;
  // False when no joystick is present; it then contributes nothing.
  virtual bool Read(JoystickReading& reading) = 0;
};

// A modal message box (error at start-up); also printed to standard error.
class MessageBoxSink {
 public:
  virtual ~MessageBoxSink() = default;
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};
