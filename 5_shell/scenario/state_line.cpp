/*
 * Turns the game's state after a frame into one line of JSON. StateLine gathers the form's values
 * and the game's globals into a single JsonLine, and the local helpers nest objects in it for
 * units, map pieces and the enemy's decision. An absent unit or piece is written as null rather
 * than left out, so the top-level keys and their order are the same in every line.
 */
#include "5_shell/scenario/state_line.h"

#include <cstdio>

#include "1_platform/image_catalogue.h"
#include "2_world/game_state.h"
#include "2_world/random.h"
#include "4_units/enemy_turn.h"
#include "4_units/unit.h"
#include "5_shell/main_form.h"
#include "5_shell/scenario/json_line.h"

// Width * Height pixels are read in one run from Data, so the rows must lie end to end without
// padding. A surface with no pixels returns the starting value.
uint64_t SurfaceHash(const Surface16& surface) {
  uint64_t h = 14695981039346656037ull;
  const uint16_t* p = surface.Data();
  const size_t n = static_cast<size_t>(surface.Width()) * surface.Height();
  for (size_t i = 0; i < n; ++i) {
    // Shifts split the pixel, so the hash does not depend on the machine's byte order: 0xF81F
    // feeds 0x1F, then 0xF8.
    for (uint8_t byte : {static_cast<uint8_t>(p[i] & 0xFF), static_cast<uint8_t>(p[i] >> 8)}) {
      h ^= byte;
      h *= 1099511628211ull;
    }
  }
  return h;
}

namespace {
// dynamic_cast succeeds for a base of the object's class too, so a derived class must be asked
// before its base, or a hero would come out as TUnit.
const char* ClassName(const TSprite& s) {
  if (dynamic_cast<const TUnitHero*>(&s)) return "TUnitHero";
  if (dynamic_cast<const TUnitEnemy*>(&s)) return "TUnitEnemy";
  if (dynamic_cast<const TUnit*>(&s)) return "TUnit";
  if (dynamic_cast<const tMap*>(&s)) return "tMap";
  if (dynamic_cast<const TImageSprite*>(&s)) return "TImageSprite";
  return "TSprite";
}

void WriteUnit(JsonLine& j, const char* key, const TUnit* u) {
  if (!u) {
    j.Null(key);
    return;
  }
  j.BeginObject(key);
  j.String("Class", ClassName(*u));
  if (u->Image)
    j.String("Image", u->Image->Name());
  else
    j.Null("Image");
  j.Double("X", u->X);
  j.Double("Y", u->Y);
  j.Int("Z", u->Z());
  j.Int("FrameCount", u->FrameCount);
  j.Double("FramePos", u->FramePos);
  j.Int("Life", u->Life);
  j.Bool("Killed", u->Killed());
  j.EndObject();
}

void WriteEnemyDecision(JsonLine& line) {
  const EnemyDecisionState& d = EnemyDecision;
  line.BeginObject("Decision");
  line.Int("SightLeft", d.SightLeft);
  line.Int("SightRight", d.SightRight);
  line.Int("SightUp", d.SightUp);
  line.Int("SightDown", d.SightDown);
  line.Int("StepX", d.StepX);
  line.Int("StepY", d.StepY);
  line.Bool("IncreaseX", d.IncreaseX);
  line.Bool("IncreaseY", d.IncreaseY);
  line.Bool("FlipXNext", d.FlipXNext);
  line.Double("LastX", d.LastX);  // null before the first turn
  line.EndObject();
}

void WritePiece(JsonLine& j, const char* key, const tMap* m) {
  if (!m) {
    j.Null(key);
    return;
  }
  j.BeginObject(key);
  j.Double("X", m->X);
  j.Double("Y", m->Y);
  j.Int("Z", m->Z());
  j.Int("FrameStart", m->FrameStart);
  j.EndObject();
}
}  // namespace

std::string StateLine(TForm1& form, int64_t frame, int32_t lagCount) {
  JsonLine j;
  j.Int("frame", frame);
  j.Int("LagCount", lagCount);
  j.Int("MeasuredFps", form.DXTimer1.MeasuredFps());
  j.Int("SpriteCount", form.DXSpriteEngine1.SpriteCount());
  j.Int("DrawnCount", form.DXSpriteEngine1.DrawnCount());
  j.Double("ViewX", form.DXSpriteEngine1.X);
  j.Double("ViewY", form.DXSpriteEngine1.Y);
  WriteUnit(j, "Hero", Hero);
  WriteUnit(j, "Enemy", Enemy);
  j.Int("HeroFrags", HeroFrags);
  j.Int("EnemyFrags", EnemyFrags);
  j.Bool("MoveBackground", MoveBackground);
  j.Bool("HeroStepPhase", HeroStepPhase);
  j.Int("HeroTick", HeroTick);
  j.Bool("HeroAttacking", HeroAttacking);
  j.Int("HeroAttackFrame", HeroAttackFrame);
  j.Bool("EnemyStepPhase", EnemyStepPhase);
  j.Int("EnemyTick", EnemyTick);
  j.Bool("EnemyAttacking", EnemyAttacking);
  j.Int("EnemyAttackFrame", EnemyAttackFrame);
  j.Double("EnemyTargetX", EnemyTargetX);
  j.Double("EnemyTargetY", EnemyTargetY);
  WriteEnemyDecision(j);
  // Only whether a thread exists goes in, since its address could differ between runs.
  j.Bool("SoundThread", SoundThread != nullptr);
  WritePiece(j, "Weapon", Weapon);
  WritePiece(j, "Compass", Compass);
  if (Castle)
    j.Int("CastleZ", Castle->Z());
  else
    j.Null("CastleZ");
  j.Int("ObstacleCount", ObstacleCount);
  j.BeginArray("ObstacleZ");
  // The count above is printed unclamped, but the list stops at the array's capacity. An empty
  // slot becomes null, so a position in the list is still the obstacle's index.
  for (int32_t i = 0; i < ObstacleCount && i < kObstacleCapacity; ++i)
    if (Obstacles[i])
      j.ArrayInt(Obstacles[i]->Z());
    else
      j.ArrayNull();
  j.EndArray();
  j.String("N3", form.N3.Caption);
  j.Int("Seed", RandomSeed());
  // 64 bits make 16 hex digits, plus the terminating zero; a hash of 0x1F prints as fourteen zeros
  // and 1f.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(SurfaceHash(form.DXDraw1.Surface)));
  j.String("Hash", hash);
  return j.Finish();
}
