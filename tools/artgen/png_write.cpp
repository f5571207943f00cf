/*
 * Writes 8-bit PNG files through libpng in three layouts: palette indices, RGB and RGBA. Each
 * writer opens a PngFile, sets the header (and the palette, if indexed), builds an array of row
 * pointers into its own pixel buffer and hands it to WriteRows. The header has to be set first,
 * because WriteRows begins by writing it out. Failures to open or write surface as
 * std::runtime_error.
 */
#include "png_write.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {
struct PngFile {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  explicit PngFile(const std::string& path) {
    file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    info = png ? png_create_info_struct(png) : nullptr;
    if (!info) throw std::runtime_error("libpng: out of memory for " + path);
    png_init_io(png, file);
    png_set_compression_level(png, 9);
  }
  ~PngFile() {
    png_destroy_write_struct(&png, &info);
    if (file) std::fclose(file);
  }
  void WriteRows(std::vector<png_bytep>& rows) {
    // libpng reports an error by jumping back here, where setjmp then returns nonzero and the
    // failure becomes an exception. The jump target is valid only while this call runs, so the
    // three write calls must stay in this function.
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng: write failed");
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
  }
};
}  // namespace

void WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& indices, const Palette& palette) {
  PngFile f(path);
  png_set_IHDR(f.png, f.info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color plte[256];
  for (int i = 0; i < 256; ++i) plte[i] = {palette[i].r, palette[i].g, palette[i].b};
  png_set_PLTE(f.png, f.info, plte, 256);
  // libpng takes non-const row pointers, hence the copy. It must hold width * height bytes, since
  // the rows point straight into it.
  std::vector<uint8_t> copy = indices;
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = copy.data() + size_t(y) * width;
  f.WriteRows(rows);
}

void WriteRgbPng(const std::string& path, const Canvas& canvas, PaletteColour key) {
  PngFile f(path);
  png_set_IHDR(f.png, f.info, canvas.width, canvas.height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<uint8_t> bytes(size_t(canvas.width) * canvas.height * 3);
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      uint8_t* p = &bytes[(size_t(y) * canvas.width + x) * 3];
      if (!canvas.Opaque(x, y)) {
        p[0] = key.r, p[1] = key.g, p[2] = key.b;
        continue;
      }
      const Rgb& c = canvas.At(x, y);
      auto b = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); };
      p[0] = b(c.r), p[1] = b(c.g), p[2] = b(c.b);
      // White under a white key becomes 255, 255, 254; flipping the lowest bit cannot wrap round,
      // whether blue is 0 or 255.
      if (p[0] == key.r && p[1] == key.g && p[2] == key.b) p[2] ^= 1;  // keep it visible
    }
  std::vector<png_bytep> rows(canvas.height);
  for (int y = 0; y < canvas.height; ++y) rows[y] = &bytes[size_t(y) * canvas.width * 3];
  f.WriteRows(rows);
}

void WriteRgbaPng(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
  PngFile f(path);
  png_set_IHDR(f.png, f.info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Four bytes a pixel, with alpha written as given and no colour key involved.
  std::vector<uint8_t> copy = rgba;
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = copy.data() + size_t(y) * width * 4;
  f.WriteRows(rows);
}
