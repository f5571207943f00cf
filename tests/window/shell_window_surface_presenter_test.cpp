// A window grown beyond any surface SDL can make: SDL frees the old surface
// before it fails to make the new one, so the presenter must keep nothing
// of it, draw nothing, and ask the window for a size that can have one.
// 23171 x 23171 is the first square whose 32-bit image no longer fits the
// 2 GiB an X image may hold.
#include <gtest/gtest.h>

#include <cstdlib>

#include "1_platform/sdl/sdl_ptrs.h"
#include "1_platform/surface.h"
#include "5_shell/sdl/window_surface_presenter.h"
#include "tests/window/test_screen.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL asks for the huge image with malloc and copes when it gets nothing;
// the sanitizer's allocator would end the test instead of saying no.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {
class WindowSurfacePresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TestScreen screen = UseTestScreen();
    if (screen.state == TestScreen::State::Unavailable) GTEST_SKIP() << screen.why;
    ASSERT_EQ(screen.state, TestScreen::State::Up) << screen.why;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window_.reset(SDL_CreateWindow("reveriscape test", 0, 0, 700, 520,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    window_.reset();
    SDL_Quit();
  }

  // Resizes the window and waits (at most two seconds) until SDL has heard
  // of it; false when the server kept another size.
  bool ResizeTo(int w, int h) {
    SDL_SetWindowSize(window_.get(), w, h);
    return WaitForSize([&](int nowW, int nowH) { return nowW == w && nowH == h; });
  }
  template <class Done>
  bool WaitForSize(Done done) {
    for (int i = 0; i < 200; ++i) {
      SDL_PumpEvents();
      int nowW = 0, nowH = 0;
      SDL_GetWindowSize(window_.get(), &nowW, &nowH);
      if (done(nowW, nowH)) return true;
      SDL_Delay(10);
    }
    return false;
  }

  SdlWindowPtr window_;
};

TEST_F(WindowSurfacePresenterTest, WindowTooLargeForASurfaceDrawsNothingAndShrinks) {
  auto presenter = WindowSurfacePresenter::Create(window_.get());
  ASSERT_NE(presenter, nullptr) << "no 32-bit window surface on this display";
  Surface16 picture;
  picture.Fill(Rgb565(200, 40, 40));
  presenter->Present(picture);
  ASSERT_GT(presenter->Layout().width, 0);

  if (!ResizeTo(23171, 23171)) GTEST_SKIP() << "the X server keeps windows smaller";
  presenter->WindowChanged();  // as the event source calls it on the resize
  EXPECT_EQ(presenter->Layout().width, 0) << "a layout without a surface under it";
  int x = 100, y = 100;
  presenter->ToCanvas(x, y);
  EXPECT_LT(x, 0) << "the mouse is over no canvas while nothing is drawn";

  // The window was asked for a size that can have a surface; once it has
  // it, the picture is drawn again.
  ASSERT_TRUE(WaitForSize([](int w, int h) { return w < 23171 && h < 23171; }))
      << "the window was not asked to shrink";
  presenter->WindowChanged();
  presenter->Present(picture);
  EXPECT_GT(presenter->Layout().width, 0);
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  ASSERT_NE(surface, nullptr);
  const CanvasLayout& l = presenter->Layout();
  const int centreX = l.left + l.width / 2, centreY = l.top + l.height * 3 / 4;
  const uint32_t pixel =
      static_cast<const uint32_t*>(surface->pixels)[centreY * (surface->pitch / 4) + centreX];
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  EXPECT_GT(r, 150) << "the picture is back on the window";
}
}  // namespace
