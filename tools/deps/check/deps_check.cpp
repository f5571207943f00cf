// Checks a sysroot from build_deps.sh: every SDL call the game makes, on the
// target itself. Prints one line per part and "deps_check: ok" at the end;
// the text checksum lets two hosts' glyph pixels be compared.
//   deps_check FONT.ttf [--no-window]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {
// Shared tally of failed parts. A failure is only counted, so the later parts still run, and main
// derives the last line and the exit code from it.
int failures = 0;

// Returning void lets the parts report and leave in one statement, as in `return Check(false,
// ...)`.
void Check(bool ok, const char* what, const char* detail = "") {
  std::printf("%s: %s %s\n", what, ok ? "ok" : "FAILED", detail);
  if (!ok) ++failures;
}

// A 5x3 paletted picture saved with IMG_SavePNG and read back from memory
// with IMG_Load_RW: the game keeps the palette and the indices.
void CheckPng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8);
  if (!s) return Check(false, "png", SDL_GetError());
  SDL_Color colours[4] = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 200, 0, 255}, {10, 20, 30, 255}};
  SDL_SetPaletteColors(s->format->palette, colours, 0, 4);
  // Index (x + y) % 4 uses all four colours and shifts each row by one: row 0 is 0 1 2 3 0, row 1
  // is 1 2 3 0 1. Rows are addressed by pitch because they may be padded past 5 bytes.
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = static_cast<uint8_t>((x + y) % 4);
  const char* path = "deps_check.png";
  if (IMG_SavePNG(s, path) != 0) {
    SDL_FreeSurface(s);
    return Check(false, "png save", IMG_GetError());
  }
  std::vector<unsigned char> bytes;
  // If the file can't be opened, bytes stays empty and the load below fails, which is reported as
  // "png load".
  if (SDL_RWops* in = SDL_RWFromFile(path, "rb")) {
    bytes.resize(static_cast<size_t>(SDL_RWsize(in)));
    SDL_RWread(in, bytes.data(), 1, bytes.size());
    SDL_RWclose(in);
  }
  std::remove(path);
  // The final 1 makes IMG_Load_RW close the stream. The stream reads straight from bytes, so the
  // vector has to stay alive and unchanged during the call.
  SDL_Surface* back =
      IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!back) {
    SDL_FreeSurface(s);
    return Check(false, "png load", IMG_GetError());
  }
  // Format and size come first: the loops below read one byte per pixel and four palette entries,
  // and are skipped once same is false.
  bool same = back->format->format == SDL_PIXELFORMAT_INDEX8 && back->w == 5 && back->h == 3 &&
              back->format->palette && back->format->palette->ncolors >= 4;
  for (int y = 0; same && y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      same = same && static_cast<uint8_t*>(back->pixels)[y * back->pitch + x] ==
                         static_cast<uint8_t*>(s->pixels)[y * s->pitch + x];
  // Three bytes cover r, g and b; alpha is left out of the comparison.
  for (int i = 0; same && i < 4; ++i)
    same = std::memcmp(&back->format->palette->colors[i], &colours[i], 3) == 0;
  char detail[64];
  std::snprintf(detail, sizeof detail, "(%zu bytes, paletted round trip)", bytes.size());
  Check(same, "png", detail);
  SDL_FreeSurface(back);
  SDL_FreeSurface(s);
}

void CheckText(const char* fontPath) {
  if (TTF_Init() != 0) return Check(false, "ttf init", TTF_GetError());
  // The 1 hands the stream to the font, which closes it. 13 points at 96 dpi come to 13 * 96 / 72,
  // about 17.3 pixels.
  TTF_Font* font = TTF_OpenFontDPIRW(SDL_RWFromFile(fontPath, "rb"), 1, 13, 96, 96);
  if (!font) return Check(false, "ttf open", TTF_GetError());
  const char* text = "Reveriscape 0123 \xc3\xa9\xc3\xa8";
  int w = 0, h = 0;
  TTF_SizeUTF8(font, text, &w, &h);
  const SDL_Color ink = {255, 255, 255, 255}, paper = {0, 0, 64, 255};
  uint32_t sum = 2166136261u;  // FNV-1a over every rendered pixel
  // All three surfaces are rendered before the first pass of the body. Their order is part of the
  // checksum, so changing it changes the printed value.
  for (SDL_Surface* t :
       {TTF_RenderUTF8_Blended(font, text, ink), TTF_RenderUTF8_Solid(font, text, ink),
        TTF_RenderUTF8_Shaded(font, text, ink, paper)}) {
    if (!t) return Check(false, "ttf render", TTF_GetError());
    const int bpp = t->format->BytesPerPixel;
    // Hashes w * bpp bytes per row instead of the pitch, so padding bytes can't make two hosts
    // differ. Blended has 4 bytes per pixel, Solid and Shaded one.
    for (int y = 0; y < t->h; ++y)
      for (int x = 0; x < t->w * bpp; ++x) {
        sum ^= static_cast<const uint8_t*>(t->pixels)[y * t->pitch + x];
        sum *= 16777619u;
      }
    SDL_FreeSurface(t);
  }
  char detail[96];
  std::snprintf(detail, sizeof detail, "(size %dx%d, height %d, pixels %08x)", w, h,
                TTF_FontHeight(font), static_cast<unsigned>(sum));
  // Only the measured size decides the result; the checksum is printed for comparison and never
  // judged here.
  Check(w > 0 && h > 0, "ttf", detail);
  TTF_CloseFont(font);
  TTF_Quit();
}

void CheckThread() {
  long total = 0;
  std::thread worker([&total] {
    for (int i = 1; i <= 1000; ++i) total += i;
  });
  // join must come before total is read: it orders the worker's writes ahead of the check. The
  // expected sum is 1000 * 1001 / 2 = 500500.
  worker.join();
  Check(total == 500500, "std::thread");
}

void CheckWindow() {
  // Video starts here because main calls SDL_Init(0); with --no-window it is never started.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Check(false, "video init", SDL_GetError());
  SDL_Window* win =
      SDL_CreateWindow("deps_check", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 160, 120, 0);
  if (!win) return Check(false, "window", SDL_GetError());
  // The surface belongs to the window and goes with it, so it is not freed separately.
  SDL_Surface* surface = SDL_GetWindowSurface(win);
  bool ok = surface != nullptr;
  // Ten frames of rising blue, 0 to 180 in steps of 20, about 100 ms in all. The first failed
  // update ends the loop.
  for (int frame = 0; ok && frame < 10; ++frame) {
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, 0, 0, static_cast<Uint8>(frame * 20)));
    ok = SDL_UpdateWindowSurface(win) == 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(10);
  }
  char detail[64];
  std::snprintf(detail, sizeof detail, "(driver %s)", SDL_GetCurrentVideoDriver());
  Check(ok, "window", detail);
  SDL_DestroyWindow(win);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: deps_check FONT.ttf [--no-window]\n");
    return 2;
  }
  // The switch is recognised only directly after the font path.
  const bool window = !(argc > 2 && std::strcmp(argv[2], "--no-window") == 0);
  SDL_version v;
  SDL_GetVersion(&v);
  std::printf("SDL %d.%d.%d, SDL_image %d.%d.%d, SDL_ttf %d.%d.%d\n", v.major, v.minor, v.patch,
              IMG_Linked_Version()->major, IMG_Linked_Version()->minor, IMG_Linked_Version()->patch,
              TTF_Linked_Version()->major, TTF_Linked_Version()->minor,
              TTF_Linked_Version()->patch);
  if (SDL_Init(0) != 0) Check(false, "SDL_Init", SDL_GetError());
  CheckPng();
  CheckText(argv[1]);
  CheckThread();
  if (window) CheckWindow();
  SDL_Quit();
  std::printf("deps_check: %s\n", failures == 0 ? "ok" : "FAILED");
  return failures == 0 ? 0 : 1;
}
