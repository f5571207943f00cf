#pragma once
// How the canvas grows to fill a window that is not a whole multiple of it.
//   Nearest: one stretch, nearest pixel (uneven columns below 2x).
//   Whole:   the largest whole multiple only; the rest of the window is border.
//   Sharp:   the largest whole multiple, then a smooth stretch to the final
//            size, so pixels stay square and edges stay crisp.
#include <optional>
#include <string_view>

enum class ScaleMode { Nearest, Whole, Sharp };

// What the game uses when neither the settings nor the command line say.
constexpr ScaleMode kDefaultScaleMode = ScaleMode::Sharp;

inline std::optional<ScaleMode> ParseScaleMode(std::string_view word) {
  if (word == "nearest") return ScaleMode::Nearest;
  if (word == "whole") return ScaleMode::Whole;
  if (word == "sharp") return ScaleMode::Sharp;
  return std::nullopt;
}

inline const char* ScaleModeName(ScaleMode mode) {
  switch (mode) {
    case ScaleMode::Nearest:
      return "nearest";
    case ScaleMode::Whole:
      return "whole";
    case ScaleMode::Sharp:
      return "sharp";
  }
  return "sharp";
}
