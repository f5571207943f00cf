#pragma once
// The software mixer behind the sound output: it keeps every playing that
// is sounding and adds them up when the device asks for samples. A
// playing's end is the moment its last frame has been handed to the
// device, so how long a wait lasts is counted in frames the device pulled,
// not in wall-clock time.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "3_sound/audio_device.h"
#include "3_sound/focus_fade.h"
#include "3_sound/mix_clip.h"
#include "3_sound/peak_limiter.h"

class Mixer : public AudioRenderer {
 public:
  using Ticket = uint64_t;  // one playing; 0 is never a playing

  // The output runs at `sampleRate` from now on.
  void Start(int sampleRate);
  // The output stopped: every playing ends and every waiter wakes.
  void Stop();
  bool Running() const;
  int SampleRate() const;

  // Starts one playing of `clip` from its beginning beside every other.
  // When `maxPlaying` (> 0) playings of this clip already sound, the oldest
  // of them is restarted for this one (its old ticket ends). Returns 0 when
  // the output is not running or the clip is empty.
  Ticket Play(const std::shared_ptr<const MixClip>& clip, bool looped, int maxPlaying);
  // Returns when the playing has ended (or the output stopped).
  void WaitEnd(Ticket ticket);
  bool IsPlaying(Ticket ticket) const;
  size_t PlayingCount() const;

  // Sounds are heard only while the game's window has the focus; while not
  // audible the playings still run on (and end) in silence. Either way the
  // change fades in a few milliseconds.
  void SetAudible(bool audible);
  bool Audible() const;

  // The player's volume, 0..100 percent, applied to the sum of the
  // playings before the limiter, so a quieter mix is limited less. At 100
  // the samples are exactly what they were made as.
  void SetVolume(int percent);
  int Volume() const;

  void Render(int16_t* out, size_t frames) override;

 private:
  struct Voice {
    std::shared_ptr<const MixClip> clip;
    size_t position = 0;
    bool looped = false;
    Ticket ticket = 0;
  };
  bool PlayingLocked(Ticket ticket) const;
  // Adds `frames` frames of `v` from `position` into `dst`; returns where
  // the playing then stands (past its end when a one-shot ran out).
  static size_t AddVoice(const Voice& v, size_t position, int32_t* dst, size_t frames);

  mutable std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<Voice> voices_;  // oldest start first
  std::vector<int32_t> sum_;   // render scratch, reused: the block, then the look-ahead
  PeakLimiter limiter_;
  FocusFade fade_;
  Ticket nextTicket_ = 1;
  bool running_ = false;
  int sampleRate_ = 0;
  int volume_ = 100;
};
