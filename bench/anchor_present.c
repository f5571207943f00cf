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

#if defined(__SSE2__)
/* Four screen pixels into both rows: streamed where aligned. */
static inline void Put(uint32_t* d, uint32_t* below, int belowAligned, __m128i v) {
  _mm_stream_si128((__m128i*)d, v);
  if (belowAligned)
    _mm_stream_si128((__m128i*)below, v);
  else
    _mm_storeu_si128((__m128i*)below, v);
}

static inline __m128i Four(const uint16_t* in) {
  return _mm_set_epi32((int)table[in[3]], (int)table[in[2]], (int)table[in[1]], (int)table[in[0]]);
}
#endif

/* Each picture pixel as a pair of screen pixels in both of its rows. The
 * server reads the image, not us, so the stores bypass the cache, and they
 * are whole aligned 16-byte ones, four picture pixels a step (eight screen
 * pixels a row): where an aligned line starts on a pixel's second half,
 * each step carries its last pixel into the next. */
static void Scale2(SDL_Surface* s) {
  const int outW = kWidth * 2 < s->w ? kWidth * 2 : s->w;
  const int outH = kHeight * 2 < s->h ? kHeight * 2 : s->h;
  const int left = (s->w - outW) / 2, top = (s->h - outH) / 2;
  const int pitch = s->pitch / 4, n = outW / 2 * 2; /* whole pixel pairs */
  for (int y = 0; y < outH / 2; ++y) {
    const uint16_t* in = picture + y * kWidth;
    uint32_t* d = (uint32_t*)s->pixels + (top + 2 * y) * pitch + left;
    uint32_t* below = d + pitch;
    int j = 0;
#if defined(__SSE2__)
    for (; j < n && ((uintptr_t)(d + j) & 15) != 0; ++j) d[j] = below[j] = table[in[j >> 1]];
    const int aligned = ((uintptr_t)(below + j) & 15) == 0;
    if ((j & 1) == 0) { /* a a b b, c c d d */
      for (; j + 8 <= n; j += 8) {
        const __m128i four = Four(in + (j >> 1));
        Put(d + j, below + j, aligned, _mm_unpacklo_epi32(four, four));
        Put(d + j + 4, below + j + 4, aligned, _mm_unpackhi_epi32(four, four));
      }
    } else if (j + 8 <= n) { /* a b b c, c d d e: a comes from the step before */
      __m128i carry = _mm_cvtsi32_si128((int)table[in[j >> 1]]);
      for (; j + 8 <= n; j += 8) {
        const __m128i four = Four(in + (j >> 1) + 1);
        const __m128i lo = _mm_unpacklo_epi32(four, four), hi = _mm_unpackhi_epi32(four, four);
        Put(d + j, below + j, aligned, _mm_or_si128(_mm_slli_si128(lo, 4), carry));
        Put(d + j + 4, below + j + 4, aligned,
            _mm_or_si128(_mm_srli_si128(lo, 12), _mm_slli_si128(hi, 4)));
        carry = _mm_srli_si128(hi, 12);
      }
    }
#endif
    for (; j < n; ++j) d[j] = below[j] = table[in[j >> 1]];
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
