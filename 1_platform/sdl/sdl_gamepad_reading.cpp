/*
 * One table pairs pad controls with game button numbers, and both the single lookup and the full
 * read walk it, so the two cannot disagree.
 */
#include "1_platform/sdl/sdl_gamepad_reading.h"

#include "1_platform/sdl/sdl_joystick.h"

namespace {
struct PadButton {
  SDL_GameControllerButton button;
  // Must stay within 1..32: 0 means unbound, and ReadGamepad shifts by this number less one into a
  // 32-bit mask.
  int gameButton;
};

// Button 1 attacks, 31 rebuilds (held) and 32 quits; the face and shoulder
// buttons between keep low numbers of their own, as a plain stick's would.
constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 1},
    {SDL_CONTROLLER_BUTTON_B, 2},
    {SDL_CONTROLLER_BUTTON_X, 3},
    {SDL_CONTROLLER_BUTTON_Y, 4},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 5},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 6},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 7},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 8},
    {SDL_CONTROLLER_BUTTON_START, 31},
    {SDL_CONTROLLER_BUTTON_BACK, 32},
};
}  // namespace

int GameButtonForPadButton(SDL_GameControllerButton button) {
  for (const PadButton& b : kPadButtons)
    if (b.button == button) return b.gameButton;
  return 0;
}

// Polls nothing itself: SdlJoystickSource::Read runs SDL_JoystickUpdate first and passes an open
// pad.
void ReadGamepad(SDL_GameController* pad, JoystickReading& reading) {
  // Buttons are only ORed in below, so bits from an earlier read must go first.
  reading = JoystickReading{};
  reading.minX = reading.minY = reading.minZ = 0;
  reading.maxX = reading.maxY = reading.maxZ = kSdlAxisRawMax;
  // For example, -32768 becomes 0, rest 0 becomes 32768 and 32767 becomes 65535.
  reading.x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) + kSdlAxisShift;
  reading.y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) + kSdlAxisShift;
  reading.z = kSdlAxisShift;  // nothing is bound to Z
  // Button n sets bit n - 1: A sets bit 0, Back (32) bit 31.
  for (const PadButton& b : kPadButtons)
    if (SDL_GameControllerGetButton(pad, b.button))
      reading.buttons |= uint32_t{1} << (b.gameButton - 1);
  reading.padUp = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  reading.padDown = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  reading.padLeft = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  reading.padRight = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}
