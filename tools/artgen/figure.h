#pragma once
// The warrior: a small 3-D figure of rounded solids, posed, turned to one
// of the eight facings and drawn from above at a slant into one 48 x 50
// frame. Every unit sheet is made of these.
#include "canvas.h"

enum class Weapon { None, Sword, Hammer };

struct Look {
  Rgb tunic, trousers, boots, hair, skin;
  bool hornedHelmet = false;
  Weapon weapon = Weapon::None;
};

// Angles in degrees. Arm and weapon pitch: 0 hanging down, 90 straight
// forward, 180 straight up. Leg swing: positive forward.
struct Pose {
  int column = 0;              // facing column of the sheet: 0 down, 1 down-left, ... 7 down-right
  float legSwing[2] = {0, 0};  // weapon side first, then the other side
  float kneeBend[2] = {5, 5};
  float armPitch[2] = {8, 8};
  float elbowBend[2] = {10, 10};
  float weaponPitch = 60;  // the weapon's direction from the hand
  float lift = 0;          // the whole body off the ground (jumping)
  float crouch = 0;        // hips lowered by this much
  float twist = 0;         // upper body turned towards the weapon side
  bool shadow = false;     // a shadow on the ground below (jumping)
};

constexpr int kFrameW = 48, kFrameH = 50;
// Nothing of a figure, its shadow included, reaches below this row: lower
// would show below a wall the unit stands behind.
constexpr int kShadowLowestRow = 37;

// Draws the figure with its outline into the frame whose top-left corner
// is (left, top) of the canvas.
void DrawFigure(Canvas& sheet, int left, int top, const Look& look, const Pose& pose);

// Whether the outlined figure keeps a clear pixel between itself and every
// edge of the frame, and its outline reaches no lower than `lowestRow`.
bool FigureFitsFrame(const Look& look, const Pose& pose, int lowestRow = kFrameH - 2);
