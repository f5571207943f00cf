/* anchor_present: the cheapest present there is without a GPU, the anchor
 * the game's window figures are held to. Every 10 ms it fills a 641 x 481
 * RGB565 picture (every pixel changes, as when the view scrolls), scales it
 * 2 x through a colour table straight into the window's own surface (a
 * desktop-full-screen window, centred, clipped where 2 x does not fit) and
 * calls SDL_UpdateWindowSurface; it takes the surface again whenever SDL
 * makes a new one. Prints when its first frame was presented (ns since the
 * epoch, as the game's REVERISCAPE_FRAME_STATS does) and, after -s seconds
 * (default 15), its frame rate. */
#include <SDL.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

enum { kWidth = 641, kHeight = 481, kPaceMs = 10 };

static uint16_t picture[kWidth * kHeight];
static uint32_t table[65536];

static void MakeTable(const SDL_PixelFormat* f) {
  for (uint32_t c = 0; c < 65536; ++c) {
    const uint32_t r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
    table[c] = (r << 3 | r >> 2) << f->Rshift | (g << 2 | g >> 4) << f->Gshift |
               (b << 3 | b >> 2) << f->Bshift | f->Amask;
  }
}

/* Each picture pixel as a pair of screen pixels in both of its rows; the
 * server reads the image, not us, so the stores bypass the cache. */
static void Scale2(SDL_Surface* s) {
  const int outW = kWidth * 2 < s->w ? kWidth * 2 : s->w;
  const int outH = kHeight * 2 < s->h ? kHeight * 2 : s->h;
  const int left = (s->w - outW) / 2, top = (s->h - outH) / 2;
  const int pitch = s->pitch / 4;
  for (int y = 0; y < outH / 2; ++y) {
    const uint16_t* in = picture + y * kWidth;
    uint32_t* d = (uint32_t*)s->pixels + (top + 2 * y) * pitch + left;
    uint32_t* below = d + pitch;
    for (int x = 0; x < outW / 2; ++x) {
      const uint64_t pair = table[in[x]] * (uint64_t)0x100000001;
#if defined(__SSE2__)
      if (((uintptr_t)(d + 2 * x) & 7) == 0) {
        _mm_stream_si64((long long*)(d + 2 * x), (long long)pair);
        _mm_stream_si64((long long*)(below + 2 * x), (long long)pair);
        continue;
      }
#endif
      memcpy(d + 2 * x, &pair, sizeof pair);
      memcpy(below + 2 * x, &pair, sizeof pair);
    }
  }
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

int main(int argc, char** argv) {
  int seconds = 15;
  for (int i = 1; i + 1 < argc; ++i)
    if (strcmp(argv[i], "-s") == 0) seconds = atoi(argv[++i]);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "anchor_present: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window =
      SDL_CreateWindow("anchor_present", 0, 0, kWidth, kHeight, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (!surface || surface->format->BytesPerPixel != 4) {
    fprintf(stderr, "anchor_present: no 32-bit window surface: %s\n", SDL_GetError());
    return 1;
  }
  MakeTable(surface->format);
  int w = surface->w, h = surface->h;
  const Uint32 start = SDL_GetTicks();
  Uint32 due = start;
  unsigned frames = 0;
  while (SDL_GetTicks() - start < (Uint32)seconds * 1000) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) seconds = 0;
    /* SDL may free the old surface and make the new one at the same
     * address: its size tells them apart. */
    SDL_Surface* now = SDL_GetWindowSurface(window);
    if (!now) continue;
    if (now != surface || now->w != w || now->h != h) {
      surface = now;
      w = now->w;
      h = now->h;
      SDL_FillRect(surface, NULL, 0);
    }
    for (int i = 0; i < kWidth * kHeight; ++i) picture[i] = (uint16_t)(i * 7 + frames * 31);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    Scale2(surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
    if (frames++ == 0) {
      struct timespec t;
      clock_gettime(CLOCK_REALTIME, &t);
      fprintf(stderr, "anchor_present: first frame presented at %lld ns\n",
              (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    }
    due += kPaceMs;
    const Uint32 at = SDL_GetTicks();
    if ((Sint32)(due - at) > 0)
      SDL_Delay(due - at);
    else
      due = at;
  }
  const Uint32 ran = SDL_GetTicks() - start;
  fprintf(stderr, "anchor_present: %u frames in %u ms\n", frames, (unsigned)ran);
  SDL_Quit();
  return 0;
}
