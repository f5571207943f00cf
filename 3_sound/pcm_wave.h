#pragma once
// Uncompressed PCM sound data as held in a RIFF WAVE file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PcmWave {
  int sampleRate = 0;
  int channels = 0;              // 1 or 2
  int bitsPerSample = 0;         // as stored: 8 or 16 (samples below are always 16-bit)
  std::vector<int16_t> samples;  // interleaved
  size_t FrameCount() const { return channels ? samples.size() / channels : 0; }
  double Seconds() const { return sampleRate ? double(FrameCount()) / sampleRate : 0.0; }
};

// Reads a RIFF WAVE file held in memory. Every chunk is checked against the
// bytes really there; on any fault a GameError names `what` and the fault.
// Unknown chunks are skipped. With `exactSize` the RIFF size must cover the
// bytes exactly (as inside "sound.dxg"); without it (WAV files from other
// tools) trailing bytes after the RIFF form are ignored.
PcmWave ParsePcmWav(std::span<const uint8_t> bytes, const std::string& what, bool exactSize);

// A canonical 16-bit PCM RIFF WAVE file: "fmt " and "data" chunks only.
std::vector<uint8_t> WritePcmWav(const PcmWave& wave);
