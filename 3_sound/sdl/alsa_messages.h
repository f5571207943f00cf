#pragma once
// ALSA's own complaints while SDL looks for a sound card (a machine
// without one gets eight lines of them at every start) are held back from
// the player's terminal while this lives: alsa-lib's error handler, set in
// the very library SDL uses, found at run time so the game needs no ALSA
// of its own. Where there is no ALSA it does nothing.
#include <string>

class AlsaMessages {
 public:
  AlsaMessages();
  ~AlsaMessages();  // ALSA prints its own again
  AlsaMessages(const AlsaMessages&) = delete;
  AlsaMessages& operator=(const AlsaMessages&) = delete;

  // The last complaint held back; empty when ALSA said nothing.
  std::string Last() const;

 private:
  void* library_ = nullptr;
};
