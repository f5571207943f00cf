/*
 * Routes alsa-lib's error messages into one shared string for as long as an AlsaMessages object
 * lives, keeping just the latest.
 */
#include "3_sound/sdl/alsa_messages.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#if defined(REVERISCAPE_ALSA)
#include <dlfcn.h>
#endif

namespace {
// Shared by the whole process, because alsa-lib's handler gets no pointer to an object; the mutex
// covers messages from other threads.
std::mutex heldMutex;
std::string held;

#if defined(REVERISCAPE_ALSA)
// alsa-lib's snd_lib_error_handler_t and snd_lib_error_set_handler.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

// Each message replaces the one before; text beyond 255 characters is cut off.
void Hold(const char*, int, const char*, int, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const std::lock_guard lock(heldMutex);
  held = text;
}

SetErrorHandler Setter(void* library) {
  return reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
}
#endif
}  // namespace

AlsaMessages::AlsaMessages() {
  {
    const std::lock_guard lock(heldMutex);
    held.clear();
  }
#if defined(REVERISCAPE_ALSA)
  library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library_) return;
  if (const SetErrorHandler set = Setter(library_)) {
    set(&Hold);
  } else {
    dlclose(library_);
    library_ = nullptr;
  }
#endif
}

AlsaMessages::~AlsaMessages() {
  if (!library_) return;
#if defined(REVERISCAPE_ALSA)
  // library_ stays set only when the constructor found the setter, so the lookup is not checked
  // again. The handler is reset before this reference to the library is dropped.
  Setter(library_)(nullptr);  // alsa-lib's own handler again
  dlclose(library_);
#endif
}

std::string AlsaMessages::Last() const {
  const std::lock_guard lock(heldMutex);
  return held;
}
