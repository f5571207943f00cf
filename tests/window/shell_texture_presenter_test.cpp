// A renderer presenter that cannot be made leaves nothing behind. SDL
// gives a window one renderer at most, so a renderer kept by a failed
// presenter would also refuse every later presenter for that window. And
// the renderer way draws in the scale mode asked for.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "1_platform/game_error.h"
#include "1_platform/sdl/sdl_ptrs.h"
#include "1_platform/surface.h"
#include "5_shell/sdl/menu_metrics.h"
#include "5_shell/sdl/texture_presenter.h"
#include "tests/window/test_screen.h"

namespace {
std::atomic<bool> refuseSoftwareRenderers{false};
}  // namespace

// The composer draws its menu layer through a software renderer; refusing
// it on request makes the composer throw while the presenter is being
// built. Every other call goes on to SDL's own.
extern "C" SDL_Renderer* SDL_CreateSoftwareRenderer(SDL_Surface* surface) {
  using Real = SDL_Renderer* (*)(SDL_Surface*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_CreateSoftwareRenderer"));
  if (refuseSoftwareRenderers || !real) {
    SDL_SetError("no software renderer today");
    return nullptr;
  }
  return real(surface);
}

namespace {
class WindowTexturePresenter : public ::testing::Test {
 protected:
  void SetUp() override {
    const TestScreen screen = UseTestScreen();
    if (screen.state == TestScreen::State::Unavailable) GTEST_SKIP() << screen.why;
    ASSERT_EQ(screen.state, TestScreen::State::Up) << screen.why;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // As the game has it: the software renderer draws the window's own X
    // image, with no OpenGL texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_.reset(SDL_CreateWindow("reveriscape test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    refuseSoftwareRenderers = false;
    window_.reset();
    SDL_Quit();
  }
  SdlWindowPtr window_;
};

TEST_F(WindowTexturePresenter, ComposerThatCannotStartTakesTheRendererWithIt) {
  refuseSoftwareRenderers = true;
  EXPECT_THROW(TexturePresenter(window_.get(), true), GameError);
  EXPECT_EQ(SDL_GetRenderer(window_.get()), nullptr) << "the failed presenter's renderer stayed";

  refuseSoftwareRenderers = false;
  EXPECT_NO_THROW(TexturePresenter(window_.get(), true)) << "the window takes a new renderer";
  EXPECT_EQ(SDL_GetRenderer(window_.get()), nullptr) << "and lets it go with its presenter";
}

// Black and white columns at 1280 x 800 (1.6 times): nearest shows only
// black and white, sharp blends grey where two columns meet (and keeps
// pure columns between), whole draws the picture one to one. The software
// renderer draws into the window's surface, where the test reads it.
TEST_F(WindowTexturePresenter, DrawsInTheScaleModeAskedFor) {
  SDL_SetWindowSize(window_.get(), 1280, 800);
  for (int i = 0; i < 200; ++i) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    if (w == 1280 && h == 800) break;
    SDL_Delay(10);
  }
  Surface16 stripes;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x) stripes.Row(y)[x] = x % 2 ? 0xFFFF : 0x0000;
  for (ScaleMode mode : {ScaleMode::Nearest, ScaleMode::Sharp, ScaleMode::Whole}) {
    SCOPED_TRACE(ScaleModeName(mode));
    TexturePresenter presenter(window_.get(), true, mode);
    presenter.Present(stripes);
    const CanvasLayout& l = presenter.Layout();
    EXPECT_EQ(l.width, mode == ScaleMode::Whole ? kCanvasWidth : 1023);
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    const int row = l.top + l.height * 3 / 4;  // in the picture
    int grey = 0, pure = 0;
    for (int x = l.left; x < l.left + l.width; ++x) {
      const uint32_t p =
          static_cast<const uint32_t*>(surface->pixels)[row * surface->pitch / 4 + x];
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(p, surface->format, &r, &g, &b);
      (r > 40 && r < 215 ? grey : pure) += 1;
    }
    if (mode == ScaleMode::Sharp) {
      EXPECT_GT(grey, l.width / 4) << "no blends where columns meet";
      EXPECT_GT(pure, l.width / 4) << "no pure columns between the blends";
    } else {
      EXPECT_EQ(grey, 0);
    }
  }
}
}  // namespace
