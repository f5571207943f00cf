/*
 * Decodes the catalogue's embedded pictures ahead of need and hands each out once. The constructor
 * makes every slot before the thread starts, so pictures_ does not grow while DecodeAll fills it.
 * Finish joins the thread, and only then does the decoder read the slots.
 */
#include "5_shell/sdl/early_pictures.h"

#include <string>
#include <system_error>

#include "1_platform/sdl/png_decoder.h"
#include "assets/embedded_files.h"

EarlyPictures::EarlyPictures() {
  for (size_t i = 0; i < kCatalogueSize; ++i)
    if (const EmbeddedFile* file = FindEmbeddedPicture(kCatalogue[i].name)) {
      pictures_.emplace_back();
      pictures_.back().data = file->data;
    }
#if !defined(__EMSCRIPTEN__)  // a new thread would wait for the page's loop, which Finish blocks
  try {
    thread_ = std::thread([this] { DecodeAll(); });
  } catch (const std::system_error&) {
    // No thread to be had: Finish decodes them itself.
  }
#endif
}

EarlyPictures::~EarlyPictures() {
  if (thread_.joinable()) thread_.join();
}

void EarlyPictures::Finish() {
  if (thread_.joinable())
    thread_.join();
  else if (!decoded_)
    DecodeAll();
  decoded_ = true;
}

void EarlyPictures::DecodeAll() {
  // Counts only entries with an embedded file, so slots line up with those the constructor made.
  size_t next = 0;
  for (size_t i = 0; i < kCatalogueSize; ++i) {
    const EmbeddedFile* file = FindEmbeddedPicture(kCatalogue[i].name);
    if (!file) continue;
    Early& e = pictures_[next++];
    try {
      e.picture = DecodePng(file->data, file->size, kCatalogue[i].name);
    } catch (...) {
      // An exception leaving the thread would end the program, so it is kept for the decoder to
      // rethrow.
      e.failure = std::current_exception();
    }
  }
}

PictureDecoder EarlyPictures::Decoder() {
  Finish();
  return [this](const unsigned char* data, size_t size, const std::string& name) {
    for (Early& e : pictures_) {
      // Matched by the data's address, not the name; a second request finds the slot taken and
      // decodes anew.
      if (e.data != data || e.taken) continue;
      e.taken = true;
      if (e.failure) std::rethrow_exception(e.failure);
      return std::move(e.picture);
    }
    return DecodePng(data, size, name);
  };
}
