#include "1_platform/sdl/sdl_joystick.h"

#include "1_platform/sdl/sdl_gamepad_reading.h"

namespace {
int32_t AxisOrCentre(SDL_Joystick* joystick, int axis) {
  // A stick without this axis rests at the centre.
  const int value = axis < SDL_JoystickNumAxes(joystick) ? SDL_JoystickGetAxis(joystick, axis) : 0;
  return value + kSdlAxisShift;
}
}  // namespace

SdlJoystickSource::~SdlJoystickSource() { Shutdown(); }

void SdlJoystickSource::Shutdown() {
  // After SDL_Quit the stick is already gone and must not be closed again.
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) CloseJoystick();
  joystick_ = nullptr;
  pad_ = nullptr;
  if (ownsSubsystem_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  ownsSubsystem_ = false;
  subsystemReady_ = false;
  triedInit_ = false;
}

bool SdlJoystickSource::EnsureSubsystem() {
  if (!triedInit_) {
    triedInit_ = true;
    // The controller subsystem brings the joystick one with it, and reads
    // SDL_GAMECONTROLLERCONFIG as it starts.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
      subsystemReady_ = true;
    } else if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      subsystemReady_ = true;
      ownsSubsystem_ = true;
    }
    // Without a joystick subsystem there is simply no joystick.
  }
  return subsystemReady_;
}

void SdlJoystickSource::CloseJoystick() {
  // A pad owns its joystick and lets go of it itself.
  if (pad_)
    SDL_GameControllerClose(pad_);
  else if (joystick_)
    SDL_JoystickClose(joystick_);
  pad_ = nullptr;
  joystick_ = nullptr;
}

bool SdlJoystickSource::EnsureOpen() {
  if (joystick_ && !SDL_JoystickGetAttached(joystick_)) CloseJoystick();  // pulled out
  if (!joystick_ && SDL_NumJoysticks() > 0) {
    if (SDL_IsGameController(0)) pad_ = SDL_GameControllerOpen(0);
    // A pad the database knows but that will not open as one still reads raw.
    joystick_ = pad_ ? SDL_GameControllerGetJoystick(pad_) : SDL_JoystickOpen(0);
  }
  return joystick_ != nullptr;
}

bool SdlJoystickSource::Read(JoystickReading& reading) {
  reading = JoystickReading{};
  if (!EnsureSubsystem()) return false;
  // Polls the devices (and notices sticks coming and going) even when no
  // event pump has run since the last frame.
  SDL_JoystickUpdate();
  if (!EnsureOpen()) return false;
  if (pad_) {
    ReadGamepad(pad_, reading);
    return true;
  }

  reading.minX = reading.minY = reading.minZ = 0;
  reading.maxX = reading.maxY = reading.maxZ = kSdlAxisRawMax;
  reading.x = AxisOrCentre(joystick_, 0);
  reading.y = AxisOrCentre(joystick_, 1);
  reading.z = AxisOrCentre(joystick_, 2);
  const int buttons = SDL_JoystickNumButtons(joystick_);
  for (int k = 0; k < 32 && k < buttons; ++k)
    if (SDL_JoystickGetButton(joystick_, k)) reading.buttons |= uint32_t{1} << k;
  // Most pads report their D-pad as the first hat; the rest send it as
  // buttons, which keep their own numbers.
  const Uint8 hat = SDL_JoystickNumHats(joystick_) > 0 ? SDL_JoystickGetHat(joystick_, 0) : 0;
  reading.padUp = hat & SDL_HAT_UP;
  reading.padDown = hat & SDL_HAT_DOWN;
  reading.padLeft = hat & SDL_HAT_LEFT;
  reading.padRight = hat & SDL_HAT_RIGHT;
  return true;
}
