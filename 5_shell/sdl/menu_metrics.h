#pragma once
// Sizes of the game's own menu bar, in canvas pixels: the strip sits above
// the 641 x 481 picture, the dropdowns open over the picture.
#include "1_platform/surface.h"

constexpr int kMenuStripHeight = 20;
constexpr int kMenuPoints = 9;      // menu text, like a classic desktop menu
constexpr int kBarItemPadding = 7;  // left and right of a menu-bar caption
constexpr int kDropdownBorder = 3;  // raised frame around a dropdown
constexpr int kDropdownItemHeight = 18;
constexpr int kDropdownTextLeft = 20;  // room a classic menu keeps for check marks
constexpr int kDropdownTextRight = 20;

constexpr int kCanvasWidth = kSurfaceWidth;
constexpr int kCanvasHeight = kMenuStripHeight + kSurfaceHeight;
