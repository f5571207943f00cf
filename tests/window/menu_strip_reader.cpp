/*
 * Rebuilds the game's menu bar off screen and compares it with a strip sampled from a screenshot.
 * The constructor sets up the menu and a software renderer over a surface in memory; StripOf
 * yields the sampled pixels, Mismatch draws one guessed caption and counts differences, and ReadX
 * tries a range of guesses through Mismatch.
 */
#include "tests/window/menu_strip_reader.h"

#include "1_platform/game_error.h"
#include "5_shell/sdl/menu_metrics.h"

MenuStripReader::MenuStripReader()
    : font_(OpenEmbeddedFont(kMenuPoints)),
      painter_(font_.get()),
      bar_(&menu_, [this](const std::string& s) { return painter_.TextWidth(s); }) {
  // The game's menu bar: only the captions and which have dropdowns matter.
  exit1_ = {"exit1", "exit", nullptr, {}};
  file_ = {"File1", "File", nullptr, {&exit1_}};
  n1_ = {"N1", "Двигать фон", nullptr, {}};
  game_ = {"game1", "game", nullptr, {&n1_}};
  n3_ = {"N3", "!!!", nullptr, {}};
  save_ = {"save1", "save", nullptr, {}};
  menu_.Items = {&file_, &game_, &n3_, &save_};

  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kMenuStripHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888));
  if (!surface_) throw GameError(std::string("Cannot make a strip surface: ") + SDL_GetError());
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) throw GameError(std::string("Cannot make a strip renderer: ") + SDL_GetError());
}

MenuStripReader::~MenuStripReader() {
  painter_.ForgetTextures();  // before their renderer goes
}

std::vector<Rgb> MenuStripReader::StripOf(const Screenshot& shot, const Letterbox& box) {
  std::vector<Rgb> strip;
  strip.reserve(static_cast<size_t>(kCanvasWidth) * kMenuStripHeight);
  for (int y = 0; y < kMenuStripHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x) strip.push_back(CanvasPixel(shot, box, x, y));
  return strip;
}

int MenuStripReader::Mismatch(const std::vector<Rgb>& strip, const std::string& caption) {
  // The caption's width also places "save" after it, so a wrong guess can differ there too.
  n3_.Caption = caption;
  painter_.DrawStrip(renderer_.get(), bar_);
  // Makes SDL carry out any queued drawing before the surface's pixels are read.
  SDL_RenderPresent(renderer_.get());
  int differ = 0;
  const auto* row0 = static_cast<const uint8_t*>(surface_->pixels);
  for (int y = 0; y < kMenuStripHeight; ++y) {
    // Rows are pitch bytes apart, which may exceed the width times four.
    const auto* row = reinterpret_cast<const uint32_t*>(row0 + y * surface_->pitch);
    for (int x = 0; x < kCanvasWidth; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(row[x], surface_->format, &r, &g, &b);
      if (!Near(strip[static_cast<size_t>(y) * kCanvasWidth + x], Rgb{r, g, b})) ++differ;
    }
  }
  return differ;
}

std::optional<int> MenuStripReader::ReadX(const std::vector<Rgb>& strip, int y, int from, int to) {
  std::optional<int> best;
  // Starts at 13, so a guess with 12 differing pixels is accepted and one with 13 is not. Ties
  // keep the smaller x, an exact match ends the search, and an empty range gives no value.
  int bestMismatch = kSameCaption + 1;
  for (int x = from; x <= to && bestMismatch > 0; ++x) {
    const int m = Mismatch(strip, std::to_string(x) + " " + std::to_string(y));
    if (m < bestMismatch) {
      bestMismatch = m;
      best = x;
    }
  }
  return best;
}
