// libFuzzer target: any bytes as a "sound.dxg". The reader must either hand
// back waves or fail with a GameError; nothing else (no crash, no read out
// of bounds) is acceptable. Waves that load are also made ready to play.
#include <cstddef>
#include <cstdint>
#include <span>

#include "1_platform/game_error.h"
#include "3_sound/mix_clip.h"
#include "3_sound/sound_dxg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    for (const SoundDxgWave& w : ParseSoundDxg(std::span(data, size), "fuzz.dxg")) {
      const MixClip clip = ConvertForMixer(w.wave, 44100);
      if (clip.samples.size() % 2 != 0) __builtin_trap();
    }
  } catch (const GameError&) {
  }
  return 0;
}
