// Synthesises the game's three pick-up sounds, "mag0", "mag1" and "mag2":
// short glassy chimes in quick rising arpeggios with a dusting of sparkle,
// each under a second, one-shot, 44.1 kHz 16-bit mono.
//
//   reveriscape_synth <output-directory>   writes mag0.wav, mag1.wav, mag2.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "3_sound/pcm_wave.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Note {
  double startSeconds;
  double frequency;
  double level;
};

struct Recipe {
  const char* name;
  double seconds;
  std::vector<Note> notes;
  uint32_t sparkleSeed;
};

// A struck glass bell: a few inharmonic partials, the high ones dying fast.
void AddChime(std::vector<double>& out, const Note& n) {
  static const double kRatio[] = {1.0, 2.756, 5.404, 8.933};
  static const double kWeight[] = {1.0, 0.42, 0.18, 0.08};
  static const double kDecay[] = {5.5, 9.0, 15.0, 24.0};
  const size_t start = size_t(n.startSeconds * kRate);
  for (size_t i = start; i < out.size(); ++i) {
    const double t = double(i - start) / kRate;
    const double attack = t < 0.004 ? t / 0.004 : 1.0;
    double v = 0;
    for (int p = 0; p < 4; ++p)
      if (n.frequency * kRatio[p] < 0.45 * kRate)  // above that it would fold back as a whine
        v +=
            kWeight[p] * std::exp(-kDecay[p] * t) * std::sin(2 * kPi * n.frequency * kRatio[p] * t);
    out[i] += n.level * attack * v;
  }
}

// Tiny high twinkles scattered over the first half: the "magic dust".
void AddSparkle(std::vector<double>& out, uint32_t seed, double seconds) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  for (int k = 0; k < 14; ++k) {
    const double at = next() * seconds * 0.55;
    const double freq = 4200 + next() * 3800;
    const double level = 0.05 + next() * 0.06;
    const size_t start = size_t(at * kRate);
    const size_t length = size_t(0.05 * kRate);
    for (size_t i = start; i < out.size() && i < start + length; ++i) {
      const double t = double(i - start) / kRate;
      const double attack = t < 0.002 ? t / 0.002 : 1.0;
      out[i] += level * attack * std::exp(-70 * t) * std::sin(2 * kPi * freq * t);
    }
  }
}

PcmWave Render(const Recipe& r) {
  std::vector<double> mix(size_t(r.seconds * kRate), 0.0);
  for (const Note& n : r.notes) AddChime(mix, n);
  AddSparkle(mix, r.sparkleSeed, r.seconds);
  // Fade the tail to silence so the sound ends without a click.
  const size_t fade = size_t(0.08 * kRate);
  for (size_t i = 0; i < fade && i < mix.size(); ++i) mix[mix.size() - 1 - i] *= double(i) / fade;
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  const double gain = peak > 0 ? 0.70 / peak : 0;  // peak at about -3 dBFS
  PcmWave wave;
  wave.sampleRate = kRate;
  wave.channels = 1;
  wave.bitsPerSample = 16;
  wave.samples.reserve(mix.size());
  for (double v : mix) wave.samples.push_back(int16_t(std::lround(v * gain * 32767)));
  return wave;
}

double Hz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

std::vector<Recipe> Recipes() {
  return {
      // C major arpeggio climbing to the octave.
      {"mag0",
       0.70,
       {{0.00, Hz(84), 0.8}, {0.07, Hz(88), 0.75}, {0.14, Hz(91), 0.7}, {0.21, Hz(96), 0.8}},
       11u},
      // A pentatonic run, quicker and brighter.
      {"mag1",
       0.75,
       {{0.00, Hz(79), 0.7},
        {0.055, Hz(81), 0.65},
        {0.11, Hz(86), 0.65},
        {0.165, Hz(88), 0.7},
        {0.22, Hz(91), 0.8}},
       23u},
      // Up, a step back, and up again to a high E.
      {"mag2",
       0.80,
       {{0.00, Hz(88), 0.7},
        {0.06, Hz(95), 0.7},
        {0.12, Hz(92), 0.65},
        {0.19, Hz(100), 0.8},
        {0.19, Hz(88), 0.35}},
       37u},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output-directory>\n", argv[0]);
    return 2;
  }
  for (const Recipe& r : Recipes()) {
    const std::string path = std::string(argv[1]) + "/" + r.name + ".wav";
    const std::vector<uint8_t> bytes = WritePcmWav(Render(r));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
