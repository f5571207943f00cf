#pragma once
// The first joystick. A pad SDL's controller database knows is read by its
// controls (sdl_gamepad_reading.h); any other stick through SDL's joystick
// API: its first three axes, its first 32 buttons and its first hat (the
// D-pad). It is opened on the first read that finds one, so a stick plugged
// in while the game runs is picked up, and one pulled out simply stops
// contributing; neither is an error.
#include <SDL.h>

#include "1_platform/platform_services.h"

// SDL axes run -32768..32767 around 0; the input rule wants a range that
// starts at 0 with its centre at half the span, so readings are shifted up
// by 32768 into 0..65535.
constexpr int32_t kSdlAxisShift = 32768;
constexpr int32_t kSdlAxisRawMax = 65535;

class SdlJoystickSource : public JoystickSource {
 public:
  SdlJoystickSource() = default;
  ~SdlJoystickSource() override;
  SdlJoystickSource(const SdlJoystickSource&) = delete;
  SdlJoystickSource& operator=(const SdlJoystickSource&) = delete;

  // Main thread only, like the rest of SDL's joystick API.
  bool Read(JoystickReading& reading) override;

  // Lets go of the stick (and of the subsystem, if this source started it);
  // call before SDL_Quit. A later Read starts over.
  void Shutdown();

 private:
  bool EnsureSubsystem();
  bool EnsureOpen();
  void CloseJoystick();

  SDL_Joystick* joystick_ = nullptr;
  SDL_GameController* pad_ = nullptr;  // set when the database knows the stick
  bool triedInit_ = false;
  bool subsystemReady_ = false;
  bool ownsSubsystem_ = false;
};
