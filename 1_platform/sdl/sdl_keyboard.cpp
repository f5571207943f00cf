#include "1_platform/sdl/sdl_keyboard.h"

#include <algorithm>
#include <array>

namespace {
// Windows virtual-key codes that have no letter or digit of their own.
enum : uint8_t {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,
  VK_PAUSE = 19,
  VK_CAPITAL = 20,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_SNAPSHOT = 44,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_LWIN = 91,
  VK_RWIN = 92,
  VK_APPS = 93,
  VK_NUMPAD0 = 96,
  VK_MULTIPLY = 106,
  VK_ADD = 107,
  VK_SUBTRACT = 109,
  VK_DECIMAL = 110,
  VK_DIVIDE = 111,
  VK_F1 = 112,
  VK_F13 = 124,
  VK_NUMLOCK = 144,
  VK_SCROLL = 145,
  VK_OEM_1 = 186,  // ;:
  VK_OEM_PLUS = 187,
  VK_OEM_COMMA = 188,
  VK_OEM_MINUS = 189,
  VK_OEM_PERIOD = 190,
  VK_OEM_2 = 191,  // /?
  VK_OEM_3 = 192,  // `~
  VK_OEM_4 = 219,  // [{
  VK_OEM_5 = 220,  // \|
  VK_OEM_6 = 221,  // ]}
  VK_OEM_7 = 222,  // '"
  VK_OEM_102 = 226,
};

std::array<uint8_t, SDL_NUM_SCANCODES> BuildTable() {
  std::array<uint8_t, SDL_NUM_SCANCODES> t{};
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
  // The digit row runs 1..9 then 0.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
  t[SDL_SCANCODE_0] = '0';
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(VK_F1 + i);
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(VK_F13 + i);
  // Keypad digits by position, so Num Lock does not matter.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(VK_NUMPAD0 + 1 + i);
  t[SDL_SCANCODE_KP_0] = VK_NUMPAD0;

  t[SDL_SCANCODE_RETURN] = VK_RETURN;
  t[SDL_SCANCODE_KP_ENTER] = VK_RETURN;  // both Enter keys are one key to the game
  t[SDL_SCANCODE_RETURN2] = VK_RETURN;
  t[SDL_SCANCODE_ESCAPE] = VK_ESCAPE;
  t[SDL_SCANCODE_BACKSPACE] = VK_BACK;
  t[SDL_SCANCODE_TAB] = VK_TAB;
  t[SDL_SCANCODE_SPACE] = VK_SPACE;
  t[SDL_SCANCODE_MINUS] = VK_OEM_MINUS;
  t[SDL_SCANCODE_EQUALS] = VK_OEM_PLUS;
  t[SDL_SCANCODE_LEFTBRACKET] = VK_OEM_4;
  t[SDL_SCANCODE_RIGHTBRACKET] = VK_OEM_6;
  t[SDL_SCANCODE_BACKSLASH] = VK_OEM_5;
  t[SDL_SCANCODE_NONUSHASH] = VK_OEM_5;
  t[SDL_SCANCODE_SEMICOLON] = VK_OEM_1;
  t[SDL_SCANCODE_APOSTROPHE] = VK_OEM_7;
  t[SDL_SCANCODE_GRAVE] = VK_OEM_3;
  t[SDL_SCANCODE_COMMA] = VK_OEM_COMMA;
  t[SDL_SCANCODE_PERIOD] = VK_OEM_PERIOD;
  t[SDL_SCANCODE_SLASH] = VK_OEM_2;
  t[SDL_SCANCODE_NONUSBACKSLASH] = VK_OEM_102;
  t[SDL_SCANCODE_CAPSLOCK] = VK_CAPITAL;
  t[SDL_SCANCODE_PRINTSCREEN] = VK_SNAPSHOT;
  t[SDL_SCANCODE_SCROLLLOCK] = VK_SCROLL;
  t[SDL_SCANCODE_PAUSE] = VK_PAUSE;
  t[SDL_SCANCODE_INSERT] = VK_INSERT;
  t[SDL_SCANCODE_HOME] = VK_HOME;
  t[SDL_SCANCODE_PAGEUP] = VK_PRIOR;
  t[SDL_SCANCODE_DELETE] = VK_DELETE;
  t[SDL_SCANCODE_END] = VK_END;
  t[SDL_SCANCODE_PAGEDOWN] = VK_NEXT;
  t[SDL_SCANCODE_RIGHT] = VK_RIGHT;
  t[SDL_SCANCODE_LEFT] = VK_LEFT;
  t[SDL_SCANCODE_DOWN] = VK_DOWN;
  t[SDL_SCANCODE_UP] = VK_UP;
  t[SDL_SCANCODE_NUMLOCKCLEAR] = VK_NUMLOCK;
  t[SDL_SCANCODE_KP_DIVIDE] = VK_DIVIDE;
  t[SDL_SCANCODE_KP_MULTIPLY] = VK_MULTIPLY;
  t[SDL_SCANCODE_KP_MINUS] = VK_SUBTRACT;
  t[SDL_SCANCODE_KP_PLUS] = VK_ADD;
  t[SDL_SCANCODE_KP_PERIOD] = VK_DECIMAL;
  t[SDL_SCANCODE_APPLICATION] = VK_APPS;
  // Modifiers without telling left from right, as the scan-code mapping does.
  t[SDL_SCANCODE_LSHIFT] = VK_SHIFT;
  t[SDL_SCANCODE_RSHIFT] = VK_SHIFT;
  t[SDL_SCANCODE_LCTRL] = VK_CONTROL;
  t[SDL_SCANCODE_RCTRL] = VK_CONTROL;
  t[SDL_SCANCODE_LALT] = VK_MENU;
  t[SDL_SCANCODE_RALT] = VK_MENU;
  t[SDL_SCANCODE_LGUI] = VK_LWIN;
  t[SDL_SCANCODE_RGUI] = VK_RWIN;
  return t;
}

const std::array<uint8_t, SDL_NUM_SCANCODES> kVirtualKeys = BuildTable();

// The keys of the main block that print a character: the ones a layout
// moves around.
bool CarriesACharacter(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_MINUS:
    case SDL_SCANCODE_EQUALS:
    case SDL_SCANCODE_LEFTBRACKET:
    case SDL_SCANCODE_RIGHTBRACKET:
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
    case SDL_SCANCODE_SEMICOLON:
    case SDL_SCANCODE_APOSTROPHE:
    case SDL_SCANCODE_GRAVE:
    case SDL_SCANCODE_COMMA:
    case SDL_SCANCODE_PERIOD:
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_NONUSBACKSLASH:
      return true;
    default:
      return (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) ||
             (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0);
  }
}

// The code of the US key that prints this punctuation mark; 0 for none.
uint8_t VirtualKeyForPunctuation(SDL_Keycode key) {
  switch (key) {
    case ';':
    case ':':
      return VK_OEM_1;
    case '=':
    case '+':
      return VK_OEM_PLUS;
    case ',':
    case '<':
      return VK_OEM_COMMA;
    case '-':
    case '_':
      return VK_OEM_MINUS;
    case '.':
    case '>':
      return VK_OEM_PERIOD;
    case '/':
    case '?':
      return VK_OEM_2;
    case '`':
    case '~':
      return VK_OEM_3;
    case '[':
    case '{':
      return VK_OEM_4;
    case '\\':
    case '|':
      return VK_OEM_5;
    case ']':
    case '}':
      return VK_OEM_6;
    case '\'':
    case '"':
      return VK_OEM_7;
    default:
      return 0;
  }
}
}  // namespace

uint8_t VirtualKeyForScancode(SDL_Scancode scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kVirtualKeys[scancode];
}

uint8_t VirtualKeyForKey(SDL_Scancode scancode, SDL_Keycode key) {
  if (!CarriesACharacter(scancode)) return VirtualKeyForScancode(scancode);
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>('A' + (key - SDLK_a));
  const bool letterPlace = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z;
  if (letterPlace && key > ' ' && key < 0x7f) {
    // A letter's place holding a digit or punctuation (Dvorak's ";" where a
    // US keyboard has Z) is that key, not the letter of the place.
    if (key >= '0' && key <= '9') return static_cast<uint8_t>(key);
    return VirtualKeyForPunctuation(key);
  }
  // Non-Latin letters, and the digit row and punctuation keys (whose codes
  // stay by position, as French keyboards have "&" over 1), keep the US code.
  return VirtualKeyForScancode(scancode);
}

void FillVirtualKeyTable(const uint8_t* state, int stateCount, uint8_t (&table)[256],
                         LayoutLookup layout) {
  std::fill(std::begin(table), std::end(table), uint8_t{0});
  if (!state) return;
  const int n = std::min(stateCount, static_cast<int>(SDL_NUM_SCANCODES));
  for (int sc = 0; sc < n; ++sc) {
    if (!state[sc]) continue;
    const auto scancode = static_cast<SDL_Scancode>(sc);
    const uint8_t vk =
        layout ? VirtualKeyForKey(scancode, layout(scancode)) : VirtualKeyForScancode(scancode);
    if (vk != 0) table[vk] = 0x80;  // keys without a code are ignored
  }
}

void SdlKeyboardSource::ReadKeys(uint8_t (&table)[256]) {
  int count = 0;
  const uint8_t* state = SDL_GetKeyboardState(&count);
  FillVirtualKeyTable(state, count, table);
}
