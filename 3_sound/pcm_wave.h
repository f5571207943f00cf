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

// Where a RIFF WAVE file held in memory keeps its sound, before a sample
// of it is converted: how long it plays is known from this alone.
struct PcmWavLayout {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::span<const uint8_t> data;  // whole frames
  size_t FrameCount() const { return data.size() / (size_t(channels) * bitsPerSample / 8); }
  double Seconds() const { return double(FrameCount()) / sampleRate; }
};

// The checks of ParsePcmWav below, and where its sound is.
PcmWavLayout ReadPcmWavLayout(std::span<const uint8_t> bytes, const std::string& what,
                              bool exactSize);
// The sound of a checked layout as 16-bit samples.
PcmWave DecodePcmWav(const PcmWavLayout& layout);

// Reads a RIFF WAVE file held in memory. Every chunk is checked against the
// bytes really there; on any fault a GameError names `what` and the fault.
// Unknown chunks are skipped. With `exactSize` the RIFF size must cover the
// bytes exactly (as inside "sound.dxg"); without it (WAV files from other
// tools) trailing bytes after the RIFF form are ignored.
PcmWave ParsePcmWav(std::span<const uint8_t> bytes, const std::string& what, bool exactSize);

// A canonical 16-bit PCM RIFF WAVE file: "fmt " and "data" chunks only.
std::vector<uint8_t> WritePcmWav(const PcmWave& wave);
