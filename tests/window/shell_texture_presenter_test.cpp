// A renderer presenter that cannot be made leaves nothing behind. SDL
// gives a window one renderer at most, so a renderer kept by a failed
// presenter would also refuse every later presenter for that window.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "1_platform/game_error.h"
#include "1_platform/sdl/sdl_ptrs.h"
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
}  // namespace
