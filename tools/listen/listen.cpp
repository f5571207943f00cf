// Plays pick-up sounds and focus changes on a schedule through the game's
// real sound output, to hear or record the mix (with SDL_AUDIODRIVER=disk
// the card is a raw file: 16-bit stereo at 44.1 kHz, see SDL_DISKAUDIOFILE).
//
//   reveriscape_listen <sound.dxg> <step>...
//     <name>     start one playing of that wave
//     <ms>       wait that many milliseconds
//     blur       the window loses the focus      focus   it gets it back
// After the last step it waits until every sound has ended.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "3_sound/sdl/sdl_audio_device.h"
#include "3_sound/wave_list.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <sound.dxg> [<wave name> | <ms> | blur | focus]...\n", argv[0]);
    return 2;
  }
  SdlAudioDevice device;
  TDXSound sound;
  if (!sound.Initialize(&device)) {
    std::fprintf(stderr, "%s: no usable sound device\n", argv[0]);
    return 1;
  }
  TDXWaveList waves(&sound);
  try {
    waves.LoadFromFile(argv[1]);
    for (int i = 2; i < argc; ++i) {
      const std::string step = argv[i];
      if (step == "blur" || step == "focus") {
        sound.SoundMixer().SetAudible(step == "focus");
      } else if (step.find_first_not_of("0123456789") == std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(step)));
      } else {
        waves.Find(step).Play(false);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  while (sound.SoundMixer().PlayingCount() > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last blocks reach the card
  return 0;
}
