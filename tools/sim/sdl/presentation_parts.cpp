// The driver's pictures and overlay text: the real ones where this build
// has them, so the picture hashes of a run mean what the player sees.
#include "1_platform/sdl/png_decoder.h"
#include "5_shell/sdl/embedded_font.h"
#include "5_shell/sdl/ttf_text_writer.h"
#include "assets/embedded_files.h"
#include "tools/sim/game_parts.h"
#include "tools/sim/sdl/png_writer.h"

namespace {
bool EveryPictureBuiltIn() {
  for (size_t i = 0; i < kCatalogueSize; ++i)
    if (!kCatalogue[i].optional && !FindEmbeddedPicture(kCatalogue[i].name)) return false;
  return true;
}

// SDL_ttf stays initialised for as long as the writer lives.
class OverlayText : public TextWriter {
 public:
  void TextOut(Surface16& surface, int x, int y, const std::string& utf8) override {
    writer_.TextOut(surface, x, y, utf8);
  }

 private:
  TtfLibrary library_;
  TtfTextWriter writer_;
};
}  // namespace

PictureDecoder SimPictureDecoder() {
  if (EveryPictureBuiltIn()) return DecodePng;
  return {};
}

std::unique_ptr<TextWriter> SimOverlayWriter() { return std::make_unique<OverlayText>(); }

SimPresentation::SimPresentation() : overlay(SimOverlayWriter()) {
  parts.text = overlay.get();
  parts.decoder = SimPictureDecoder();
  parts.writePng = WriteSurfacePng;
}
