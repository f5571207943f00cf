#include "tools/soak/random_play.h"

#include <array>
#include <string_view>

namespace {
// splitmix64: small, and the same numbers on every machine and library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // lowest..highest, both included.
  int64_t Between(int64_t lowest, int64_t highest) {
    return lowest + int64_t(Next() % uint64_t(highest - lowest + 1));
  }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <typename T, size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[size_t(Between(0, int64_t(N) - 1))];
  }

 private:
  uint64_t state_;
};

constexpr std::array<std::string_view, 12> kWalkKeys = {
    "Up", "Down", "Left", "Right", "KP8", "KP2", "KP4", "KP6", "K", "J", "H", "L"};
constexpr std::array<std::string_view, 4> kFireKeys = {"Z", "Space", "InputFire", "InputButton2"};
constexpr std::array<std::string_view, 4> kViews = {"N1", "N2", "save", "N1"};

// Frames with the rebuild key down, all within the first tenth of the run.
constexpr int64_t kRebuildFrames = 8;

class Writer {
 public:
  Writer(uint64_t seed, int64_t printEvery, int64_t rebuildUntil)
      : dice_(seed), rebuildUntil_(rebuildUntil) {
    Line("print every " + std::to_string(printEvery));
  }

  void Line(const std::string& line) { text_ += line + '\n'; }

  // One frame lag as the game might see it: mostly a normal frame, now
  // and then none at all, a stutter or a machine that slept.
  std::string Lag() {
    const int64_t roll = dice_.Between(1, 1000);
    if (roll <= 700) return std::to_string(dice_.Between(10, 17));
    if (roll <= 800) return "0";
    if (roll <= 900) return std::to_string(dice_.Between(1, 9));
    if (roll <= 990) return std::to_string(dice_.Between(18, 5000));
    return "3600000";
  }

  void Frames(int64_t count) {
    std::string lags = Lag();
    if (dice_.Chance(20))
      for (int64_t i = dice_.Between(1, 4); i > 0; --i) lags.append(",").append(Lag());
    Line("frames " + std::to_string(count) + " lag " + lags);
    if (focused_) focusedFrames_ += count;
  }

  // One stretch of play: something changes, then some frames run.
  void Stretch() {
    const int64_t roll = dice_.Between(1, 100);
    int64_t frames = dice_.Between(1, 200);
    if (roll <= 30) {
      Line("release all");
      std::string keys = "hold";
      for (int64_t i = dice_.Between(1, 3); i > 0; --i)
        keys.append(" ").append(dice_.Pick(kWalkKeys));
      if (dice_.Chance(40)) keys.append(" ").append(dice_.Pick(kFireKeys));
      Line(keys);
    } else if (roll <= 36) {
      Line("hold Up Down Left Right");
    } else if (roll <= 42) {
      Line("hold " + std::string(dice_.Pick(kFireKeys)));
      frames = dice_.Between(1, 3);
      Frames(frames);
      Line("release " + std::string(dice_.Pick(kFireKeys)));
    } else if (roll <= 49 && MayRebuild()) {
      // A tap, or a short hold: every rebuild leaves its ground, castle,
      // flag, weapon and compass behind for good, so they are few and early.
      const int64_t way = dice_.Between(1, 3);
      Line(way == 1 ? "hold F12" : way == 2 ? "hold InputRebuild" : "joy button 31 down");
      frames = dice_.Between(1, 3);
      rebuildsLeft_ -= frames;
      Frames(frames);
      Line(way == 3 ? "joy button 31 up" : "release F12");
    } else if (roll <= 56) {
      Line(dice_.Chance(50) ? "turns " + std::to_string(dice_.Between(0, 60))
                            : "turns-per-frame " + std::to_string(dice_.Between(0, 3)));
    } else if (roll <= 61) {
      // Another window comes to the front while keys are held.
      if (dice_.Chance(50)) Line("hold " + std::string(dice_.Pick(kWalkKeys)));
      Line("focus lose");
      focused_ = false;
      Frames(dice_.Between(1, 50));
      Line("focus gain");
      focused_ = true;
    } else if (roll <= 66) {
      Line("menu " + std::string(dice_.Pick(kViews)));
    } else if (roll <= 76) {
      const char* axis[] = {"x", "y", "z"};
      Line("joy " + std::string(axis[dice_.Between(0, 2)]) + " " +
           std::to_string(dice_.Between(-1000, 1000)));
    } else if (roll <= 82) {
      // Button 32 quits and 31 rebuilds (taps of it count as rebuilds above).
      Line("joy button " + std::to_string(dice_.Between(1, 30)) +
           (dice_.Chance(60) ? " down" : " up"));
    } else if (roll <= 85) {
      Line("joy none");  // pulled out, whatever was held
    } else if (roll <= 89) {
      Line("reseed " + std::to_string(dice_.Next() & 0xffffffffu));
    } else if (roll <= 92) {
      Line("release all");
    }
    Frames(frames);
  }

  RandomPlay Finish() { return {std::move(text_), focusedFrames_}; }
  int64_t FocusedFrames() const { return focusedFrames_; }

 private:
  bool MayRebuild() const { return rebuildsLeft_ > 0 && focusedFrames_ < rebuildUntil_; }

  Dice dice_;
  std::string text_;
  bool focused_ = true;
  int64_t focusedFrames_ = 0;
  int64_t rebuildUntil_;
  int64_t rebuildsLeft_ = kRebuildFrames;
};
}  // namespace

RandomPlay MakeRandomPlay(uint64_t seed, int64_t frames, int64_t printEvery) {
  Writer w(seed, printEvery, frames / 10);
  while (w.FocusedFrames() < frames) w.Stretch();
  return w.Finish();
}
