// What reaches the card when pick-up sounds overlap or the window loses the
// focus: however many sounds overlap nothing clips, a single sound passes
// untouched, the limiter dips ahead of a loud part and recovers slowly, and
// focus changes fade instead of stepping while the waits still end on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "3_sound/file_bytes.h"
#include "3_sound/mix_clip.h"
#include "3_sound/mixer.h"
#include "3_sound/peak_limiter.h"
#include "3_sound/sound_dxg.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kBlock = 1024;  // what SDL asks for at a time

using Clip = std::shared_ptr<const MixClip>;

// The pick-up sounds the build made, ready for a 44.1 kHz output.
const std::vector<Clip>& BuiltChimes() {
  static const std::vector<Clip> chimes = [] {
    const std::string path = std::string(REVERISCAPE_BUILD_DIR) + "/sound.dxg";
    std::vector<Clip> out;
    for (const SoundDxgWave& w : ParseSoundDxg(ReadWholeFile(path), path))
      out.push_back(std::make_shared<MixClip>(ConvertForMixer(w.wave, kRate)));
    return out;
  }();
  return chimes;
}

int PeakOf(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// Runs a mixer as the card would, in blocks, doing `at(frame)` before each
// frame that has something scheduled, until nothing plays any more.
struct MixRun {
  Mixer mixer;
  std::vector<int16_t> out;
  MixRun() { mixer.Start(kRate); }
  template <typename Events>
  void Until(size_t endFrame, const std::vector<size_t>& eventFrames, Events at) {
    size_t next = 0;
    while (out.size() / 2 < endFrame) {
      const size_t frame = out.size() / 2;
      while (next < eventFrames.size() && eventFrames[next] == frame) at(next++);
      size_t n = std::min(kBlock, endFrame - frame);
      if (next < eventFrames.size()) n = std::min(n, eventFrames[next] - frame);
      out.resize(out.size() + 2 * n);
      mixer.Render(out.data() + 2 * frame, n);
    }
  }
};

TEST(MixOutput, ASingleChimePassesUntouched) {
  ASSERT_EQ(BuiltChimes().size(), 3u);
  for (const Clip& chime : BuiltChimes()) {
    MixRun run;
    run.mixer.Play(chime, false, 0);
    run.Until(chime->FrameCount(), {}, [](size_t) {});
    EXPECT_EQ(run.out, chime->samples);
    EXPECT_EQ(run.mixer.PlayingCount(), 0u);
  }
}

TEST(MixOutput, OverlappingChimesNeverClip) {
  struct Start {
    double seconds;
    int chime;
  };
  struct Case {
    const char* what;
    std::vector<Start> starts;
  };
  std::vector<Start> everyFrame;  // the weapon landing under the hero in every frame for a second
  for (int f = 0; f < 60; ++f) everyFrame.push_back({f / 60.0, f % 3});
  const Case cases[] = {
      {"two, 200 ms apart", {{0, 0}, {0.2, 1}}},
      {"two, 50 ms apart", {{0, 2}, {0.05, 2}}},
      {"the same two at once", {{0, 0}, {0, 0}}},
      {"three, 100 ms apart", {{0, 0}, {0.1, 1}, {0.2, 2}}},
      {"the same three at once", {{0, 1}, {0, 1}, {0, 1}}},
      {"one in every frame at 60 fps", everyFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<size_t> frames;
    std::vector<int32_t> sum;  // what a plain sum would have given
    for (const Start& s : c.starts) {
      const size_t at = size_t(std::lround(s.seconds * kRate));
      frames.push_back(at);
      const auto& samples = BuiltChimes()[s.chime]->samples;
      if (sum.size() < 2 * at + samples.size()) sum.resize(2 * at + samples.size());
      for (size_t i = 0; i < samples.size(); ++i) sum[2 * at + i] += samples[i];
    }
    MixRun run;
    run.Until(sum.size() / 2, frames,
              [&](size_t k) { run.mixer.Play(BuiltChimes()[c.starts[k].chime], false, 0); });
    EXPECT_EQ(run.mixer.PlayingCount(), 0u);
    int plainPeak = 0;
    for (int32_t v : sum) plainPeak = std::max(plainPeak, std::abs(v));
    ASSERT_GT(plainPeak, PeakLimiter::kCeiling);  // a plain sum would clip or come close
    // Held at the ceiling, never above it, and not pushed down further than
    // it has to be.
    EXPECT_LE(PeakOf(run.out), PeakLimiter::kCeiling);
    EXPECT_GE(PeakOf(run.out), PeakLimiter::kCeiling - 1);
    // Until the sum needs it, the limiter does not touch the sound.
    size_t untouched = 0;
    while (untouched < sum.size() && std::abs(sum[untouched]) <= PeakLimiter::kCeiling) ++untouched;
    const size_t ahead = size_t(0.002 * kRate) * 2 + 2;
    const size_t check = untouched > ahead ? untouched - ahead : 0;
    for (size_t i = 0; i < check; ++i) ASSERT_EQ(run.out[i], sum[i]) << "sample " << i;
  }
}

// The player's volume scales the sum before the limiter: a quieter mix of
// overlapping chimes that no longer reaches the ceiling is not limited at all.
TEST(MixOutput, VolumeScalesTheSumBeforeTheLimiter) {
  const Clip& chime = BuiltChimes()[0];
  struct Case {
    int volume;
    int starts;  // the same chime, all at once
  };
  const Case cases[] = {{100, 1}, {50, 1}, {0, 1}, {1, 1}, {40, 2}, {150, 1}, {-5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume) + ", " + std::to_string(c.starts));
    const int percent = std::clamp(c.volume, 0, 100);
    std::vector<int16_t> expected(chime->samples.size());
    for (size_t i = 0; i < expected.size(); ++i)
      expected[i] = static_cast<int16_t>(int32_t{chime->samples[i]} * c.starts * percent / 100);
    ASSERT_LE(PeakOf(expected), PeakLimiter::kCeiling);
    MixRun run;
    run.mixer.SetVolume(c.volume);
    EXPECT_EQ(run.mixer.Volume(), percent);
    for (int k = 0; k < c.starts; ++k) run.mixer.Play(chime, false, 0);
    run.Until(chime->FrameCount(), {}, [](size_t) {});
    EXPECT_EQ(run.out, expected);
  }
}

// The limiter alone on a level that steps up for a while and back down.
TEST(MixOutput, LimiterDipsAheadOfALoudPartAndRecoversSlowly) {
  constexpr size_t kQuiet = 4000, kLoud = 2000, kAfter = 2 * kRate;
  constexpr int32_t kQuietLevel = 10000, kLoudLevel = 40000;
  std::vector<int32_t> sum;
  auto add = [&](size_t frames, int32_t level) { sum.insert(sum.end(), 2 * frames, level); };
  add(kQuiet, kQuietLevel);
  add(kLoud, kLoudLevel);
  add(kAfter, kQuietLevel);
  PeakLimiter limiter;
  limiter.Reset(kRate);
  const size_t ahead = limiter.Lookahead();
  const size_t frames = sum.size() / 2;
  sum.resize(sum.size() + 2 * ahead, 0);  // silence past the end
  std::vector<int16_t> out(2 * frames);
  for (size_t at = 0; at < frames; at += 441)  // blocks that do not line up with the step
    limiter.Process(sum.data() + 2 * at, std::min<size_t>(441, frames - at), out.data() + 2 * at);

  auto gain = [&](size_t frame) { return double(out[2 * frame]) / double(sum[2 * frame]); };
  // Untouched until the look-ahead sees the loud part.
  for (size_t f = 0; f + ahead < kQuiet; ++f) ASSERT_EQ(out[2 * f], kQuietLevel) << f;
  // A ramp down, no step, deep enough by the time the loud part starts.
  for (size_t f = kQuiet - ahead - 1; f < kQuiet; ++f) {
    EXPECT_LE(gain(f + 1), gain(f)) << f;
    EXPECT_LT(gain(f) - gain(f + 1), 1.0 / double(ahead) + 0.01) << f;
  }
  for (size_t f = kQuiet; f < kQuiet + kLoud; ++f)
    ASSERT_EQ(out[2 * f], PeakLimiter::kCeiling) << f;
  // Back up slowly: still well down 20 ms later, rising all the way, and in
  // the end exactly untouched again.
  const size_t after = kQuiet + kLoud;
  EXPECT_LT(gain(after + size_t(0.02 * kRate)), 0.9);
  for (size_t f = after; f + 1 < frames; ++f) ASSERT_GE(out[2 * f + 2], out[2 * f]) << f;
  EXPECT_EQ(out[2 * (frames - 1)], kQuietLevel);
  EXPECT_EQ(out[2 * (frames - 1) + 1], kQuietLevel);
}

TEST(MixOutput, FocusChangesFadeInsteadOfStepping) {
  // A 1 kHz tone at the level the pick-up sounds have mid-play, one second long.
  constexpr double kAmplitude = 11700;
  auto tone = std::make_shared<MixClip>();
  tone->sampleRate = kRate;
  for (int i = 0; i < kRate; ++i) {
    const auto v =
        int16_t(std::lround(kAmplitude * std::sin(2 * std::numbers::pi * 1000.0 * i / kRate)));
    tone->samples.insert(tone->samples.end(), {v, v});
  }
  // The tone's own largest step from one frame to the next, plus what a fade adds.
  const int kToneStep = int(std::ceil(2 * std::numbers::pi * 1000.0 / kRate * kAmplitude));
  const size_t kFade = size_t(std::lround(FocusFade::kFadeSeconds * kRate));
  const int kAllowedStep = kToneStep + int(kAmplitude / double(kFade)) + 2;

  struct Change {
    size_t frame;
    bool audible;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
  };
  const Case cases[] = {
      {"lost for 100 ms", {{10000, false}, {10000 + 4410, true}}},
      {"lost and back within the fade", {{10000, false}, {10000 + 88, true}}},
      {"lost until the sound has ended", {{30000, false}}},
      {"back on the first frame after the loss", {{30000, false}, {30001, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MixRun run;
    const Mixer::Ticket ticket = run.mixer.Play(tone, false, 0);
    std::vector<size_t> frames;
    for (const Change& ch : c.changes) frames.push_back(ch.frame);
    run.Until(tone->FrameCount() - 1, frames,
              [&](size_t k) { run.mixer.SetAudible(c.changes[k].audible); });
    // The wait ends on the sound's last frame, heard or not.
    EXPECT_TRUE(run.mixer.IsPlaying(ticket));
    run.Until(tone->FrameCount(), {}, [](size_t) {});
    EXPECT_FALSE(run.mixer.IsPlaying(ticket));

    int largestStep = 0;
    for (size_t f = 1; f < tone->FrameCount(); ++f)
      largestStep = std::max(largestStep, std::abs(run.out[2 * f] - run.out[2 * f - 2]));
    EXPECT_LE(largestStep, kAllowedStep);
    // Settled a fade's length after each change: silent, or the tone as it is.
    for (size_t k = 0; k < c.changes.size(); ++k) {
      const size_t from = c.changes[k].frame + kFade;
      const size_t to = k + 1 < c.changes.size() ? c.changes[k + 1].frame : tone->FrameCount();
      for (size_t f = from; f < to; ++f)
        ASSERT_EQ(run.out[2 * f], c.changes[k].audible ? tone->samples[2 * f] : 0) << f;
    }
  }
}

}  // namespace
