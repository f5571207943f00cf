#pragma once
// "sound.dxg", the game's wave collection: a fixed header and then one
// record per wave (name, Looped, MaxPlayingCount, a RIFF WAVE file). The
// layout is described in docs/sound_dxg.md.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "3_sound/pcm_wave.h"

inline constexpr char kSoundDxgMagic[8] = {'R', 'V', 'S', 'O', 'U', 'N', 'D', '\x1a'};
inline constexpr uint16_t kSoundDxgVersion = 1;
inline constexpr size_t kSoundDxgHeaderSize = 16;
inline constexpr uint32_t kSoundDxgMaxWaves = 1024;
inline constexpr uint32_t kSoundDxgMaxPlayingLimit = 256;
// All waves of a file together play for at most this long. The mixer keeps
// every wave ready at 44.1 kHz stereo (about 10 MB a minute), so a small
// file of slow 8-bit waves could otherwise ask for gigabytes.
inline constexpr uint32_t kSoundDxgMaxSeconds = 300;

struct SoundDxgWave {
  std::string name;
  bool looped = false;
  uint32_t maxPlayingCount = 0;  // 0: no limit
  PcmWave wave;
};

// Reads a whole file's bytes. A file that does not begin with the header
// fails with "Invalid stream format"; every other fault fails with a
// GameError that names `fileName`, the wave and what is wrong.
std::vector<SoundDxgWave> ParseSoundDxg(std::span<const uint8_t> bytes,
                                        const std::string& fileName);

// The bytes of a "sound.dxg" holding `waves` (their sound as 16-bit PCM).
// Fails with a GameError for a name or setting the reader would refuse.
std::vector<uint8_t> WriteSoundDxg(const std::vector<SoundDxgWave>& waves);
