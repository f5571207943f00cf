// The four unit sheets: eight facings across, poses down.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "figure.h"
#include "pictures.h"

namespace {
constexpr int kSheetWidth = 386;

Look HeroLook(Weapon w) {
  Look l;
  l.tunic = {46, 92, 206};
  l.trousers = {104, 78, 52};
  l.boots = {78, 48, 26};
  l.hair = {222, 176, 70};
  l.skin = {236, 188, 148};
  l.weapon = w;
  return l;
}

Look EnemyLook() {
  Look l;
  l.tunic = {186, 34, 34};
  l.trousers = {62, 58, 68};
  l.boots = {40, 32, 28};
  l.hair = {44, 32, 28};
  l.skin = {196, 146, 108};
  l.hornedHelmet = true;
  l.weapon = Weapon::Hammer;
  return l;
}

// How much a facing looks at the viewer: 1 facing down, -1 facing up, 0 to
// the side. Seen from above and in front, a foot or a blade that moves away
// from the viewer hides behind the body and one that comes nearer drops down
// the frame, so the poses are toned by it.
float TowardViewer(int column) { return std::cos(column * 45.f * 3.14159265f / 180); }

// A leg's swing seen from the front or the back: the far foot swings little,
// so it stays below the tunic, and the near one less far down the frame.
float Stride(float swing, int column) {
  const float toward = TowardViewer(column), front = toward * toward;
  const bool away = swing * toward < 0;
  return swing * (away ? 1 - 0.7f * front : 1 - 0.35f * front);
}

// Rows 0 to 6: standing, the two walking phases, two more walking rows,
// a jump and a crouch.
Pose MovePose(int row, bool armed, int column) {
  Pose p;
  const float toward = TowardViewer(column), front = toward * toward;
  auto stride = [column](float swing) { return Stride(swing, column); };
  switch (row) {
    case 1:
    case 2: {
      float s = row == 1 ? 1.f : -1.f;
      p.legSwing[0] = stride(26 * s), p.legSwing[1] = stride(-26 * s);
      p.kneeBend[0] = s > 0 ? 8 : 26 - 12 * front, p.kneeBend[1] = s > 0 ? 26 - 12 * front : 8;
      p.armPitch[0] = -24 * s, p.armPitch[1] = 24 * s;
      break;
    }
    case 3:
    case 4: {
      float s = row == 3 ? 1.f : -1.f;
      p.legSwing[0] = stride(10 * s), p.legSwing[1] = stride(-4 * s);
      p.kneeBend[0] = s > 0 ? 4 : 30, p.kneeBend[1] = s > 0 ? 30 : 4;
      p.armPitch[0] = -10 * s, p.armPitch[1] = 10 * s;
      break;
    }
    case 5:
      p.lift = 6, p.shadow = true;
      p.kneeBend[0] = p.kneeBend[1] = 40;
      p.legSwing[0] = p.legSwing[1] = 20;
      p.armPitch[0] = p.armPitch[1] = 70;
      break;
    case 6:
      p.crouch = 6;
      p.armPitch[0] = p.armPitch[1] = 40;
      break;
    default:
      break;
  }
  if (armed) {  // the weapon is carried at the side, head or point down
    p.armPitch[0] = 12, p.elbowBend[0] = 25, p.weaponPitch = 18;
  }
  return p;
}

// Rows 7 and on: the phases of a two-handed overhead swing.
Pose AttackPose(int phase, Weapon w, int column) {
  struct Key {
    float arm, elbow, weapon, twist, front, back;
  };
  static const Key kSword[] = {{150, 35, 200, 18, -4, 4},
                               {135, 5, 140, 10, 6, -8},
                               {95, 0, 90, -6, 18, -16},
                               {55, 0, 40, -18, 22, -20}};
  static const Key kHammer[] = {{152, 35, 205, 16, -4, 4},
                                {140, 5, 150, 8, 6, -8},
                                {100, 0, 95, -4, 18, -16},
                                {60, 0, 45, -14, 22, -20},
                                {45, 10, 25, -8, 20, -18}};
  const Key& k = (w == Weapon::Sword ? kSword : kHammer)[phase];
  Pose p;
  p.armPitch[0] = k.arm, p.elbowBend[0] = k.elbow, p.weaponPitch = k.weapon, p.twist = k.twist;
  p.armPitch[1] = 30 + k.arm * 0.25f, p.elbowBend[1] = 30;
  p.legSwing[1] = Stride(k.front, column), p.legSwing[0] = Stride(k.back, column);  // a lunge
  p.kneeBend[1] = 10, p.kneeBend[0] = 14;
  if (phase == 4) p.crouch = 2;
  return p;
}

// A swing seen from some facings reaches past the frame (a raised blade
// seen from the front, a thrust seen from the side), or further down it
// than a stride (a blow on the ground seen from the front), which would
// show below a wall the unit stands behind. There it is drawn with the
// weapon turned a little, the hand nearer the body or a shorter lunge,
// whichever changes the pose least, so the phase still reads while the
// frame keeps a clear pixel around the figure's outline.
constexpr int kLowestAttackRow = 37;
Pose FittedAttackPose(int phase, const Look& look, int column) {
  Pose swing = AttackPose(phase, look.weapon, column);
  swing.column = column;
  struct Change {
    float reach, turn, lunge;  // reach 1: the hand as keyed, 0: at the chest
    float Cost() const { return (1 - reach) * 60 + std::fabs(turn) + (1 - lunge) * 40; }
  };
  std::vector<Change> changes;
  for (float lunge : {1.f, 0.5f, 0.f})
    for (float reach : {1.f, 0.75f, 0.5f, 0.25f, 0.f})
      for (float turn : {0.f, 15.f, -15.f, 30.f, -30.f, 45.f, -45.f, 60.f, -60.f, 90.f, -90.f})
        changes.push_back({reach, turn, lunge});
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change& a, const Change& b) { return a.Cost() < b.Cost(); });
  for (const Change& c : changes) {
    Pose p = swing;
    p.armPitch[0] = 40 + (swing.armPitch[0] - 40) * c.reach;
    p.elbowBend[0] = swing.elbowBend[0] + (1 - c.reach) * 50;
    p.weaponPitch = swing.weaponPitch + c.turn;
    p.legSwing[0] *= c.lunge, p.legSwing[1] *= c.lunge;
    if (FigureFitsFrame(look, p, kLowestAttackRow)) return p;
  }
  return MovePose(0, true, column);
}
}  // namespace

Canvas DrawUnitSheet(const char* name) {
  int height = 0, attackPhases = 0;
  Look look;
  if (!std::strcmp(name, "unit0"))
    height = 350, look = HeroLook(Weapon::None);
  else if (!std::strcmp(name, "unit1"))
    height = 550, attackPhases = 4, look = HeroLook(Weapon::Sword);
  else if (!std::strcmp(name, "unit2"))
    height = 600, attackPhases = 5, look = HeroLook(Weapon::Hammer);
  else if (!std::strcmp(name, "unitbl"))
    height = 551, attackPhases = 4, look = EnemyLook();
  else
    throw std::runtime_error(std::string("no unit sheet named ") + name);
  Canvas sheet(kSheetWidth, height);
  for (int row = 0; row < 7 + attackPhases; ++row)
    for (int col = 0; col < 8; ++col) {
      Pose p = row < 7 ? MovePose(row, look.weapon != Weapon::None, col)
                       : FittedAttackPose(row - 7, look, col);
      p.column = col;
      DrawFigure(sheet, col * kFrameW, row * kFrameH, look, p);
    }
  return sheet;
}
