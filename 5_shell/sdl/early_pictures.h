#pragma once
// The game's pictures decoded on a thread of their own while SDL opens and
// shows the window (which takes longer), so the form
// finds them ready and the first frame comes sooner. In a page, or when the
// system gives no thread, they are decoded when the main thread asks.
#include <exception>
#include <thread>
#include <vector>

#include "assets/catalogue.h"

class EarlyPictures {
 public:
  EarlyPictures();  // starts decoding
  ~EarlyPictures();
  EarlyPictures(const EarlyPictures&) = delete;
  EarlyPictures& operator=(const EarlyPictures&) = delete;

  // Waits until every picture is decoded. Only then may the main thread use
  // SDL_image itself (the window's icon), which keeps unguarded state.
  void Finish();
  // A decoder that hands out each picture decoded early, once, with its
  // own failure if it had one, and decodes anything else itself. Valid
  // while this lives; call Finish first.
  PictureDecoder Decoder();

 private:
  struct Early {
    const unsigned char* data = nullptr;
    DecodedPicture picture;
    std::exception_ptr failure;
    bool taken = false;
  };
  void DecodeAll();

  std::vector<Early> pictures_;
  std::thread thread_;
  bool decoded_ = false;  // read by the main thread only
};
