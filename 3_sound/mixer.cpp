#include "3_sound/mixer.h"

#include <algorithm>

void Mixer::Start(int sampleRate) {
  std::lock_guard lock(mutex_);
  sampleRate_ = sampleRate;
  running_ = sampleRate > 0;
  limiter_.Reset(sampleRate);
  fade_.Reset(sampleRate);
}

void Mixer::Stop() {
  std::lock_guard lock(mutex_);
  running_ = false;
  voices_.clear();
  ended_.notify_all();
}

bool Mixer::Running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

int Mixer::SampleRate() const {
  std::lock_guard lock(mutex_);
  return sampleRate_;
}

Mixer::Ticket Mixer::Play(const std::shared_ptr<const MixClip>& clip, bool looped, int maxPlaying) {
  if (!clip || clip->FrameCount() == 0) return 0;
  std::lock_guard lock(mutex_);
  if (!running_) return 0;
  const Ticket ticket = nextTicket_++;
  auto sameClip = [&](const Voice& v) { return v.clip == clip; };
  if (maxPlaying > 0 && std::count_if(voices_.begin(), voices_.end(), sameClip) >= maxPlaying) {
    // The oldest playing of this clip starts over as the newest one.
    voices_.erase(std::find_if(voices_.begin(), voices_.end(), sameClip));
    ended_.notify_all();
  }
  voices_.push_back({clip, 0, looped, ticket});
  return ticket;
}

bool Mixer::PlayingLocked(Ticket ticket) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.ticket == ticket; });
}

void Mixer::WaitEnd(Ticket ticket) {
  if (ticket == 0) return;
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [&] { return !running_ || !PlayingLocked(ticket); });
}

bool Mixer::IsPlaying(Ticket ticket) const {
  std::lock_guard lock(mutex_);
  return ticket != 0 && PlayingLocked(ticket);
}

size_t Mixer::PlayingCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Mixer::SetAudible(bool audible) {
  std::lock_guard lock(mutex_);
  fade_.SetAudible(audible);
}

bool Mixer::Audible() const {
  std::lock_guard lock(mutex_);
  return fade_.Audible();
}

void Mixer::SetVolume(int percent) {
  std::lock_guard lock(mutex_);
  volume_ = std::clamp(percent, 0, 100);
}

int Mixer::Volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

size_t Mixer::AddVoice(const Voice& v, size_t position, int32_t* dst, size_t frames) {
  const auto& s = v.clip->samples;
  const size_t length = v.clip->FrameCount();
  for (size_t i = 0; i < frames; ++i) {
    if (position >= length) {
      if (!v.looped) break;
      position = 0;
    }
    dst[i * 2] += s[position * 2];
    dst[i * 2 + 1] += s[position * 2 + 1];
    ++position;
  }
  return position;
}

void Mixer::Render(int16_t* out, size_t frames) {
  // Waiters are woken while the lock is held: a woken waiter may go on to
  // destroy the whole sound output, so nothing here may touch the mixer
  // after the lock is let go.
  std::lock_guard lock(mutex_);
  const size_t ahead = limiter_.Lookahead();
  sum_.assign((frames + ahead) * 2, 0);
  for (Voice& v : voices_) {
    v.position = AddVoice(v, v.position, sum_.data(), frames);
    // What follows the block is only looked at, not played yet.
    AddVoice(v, v.position, sum_.data() + frames * 2, ahead);
  }
  if (volume_ != 100)
    for (int32_t& sample : sum_) sample = sample * volume_ / 100;
  limiter_.Process(sum_.data(), frames, out);
  fade_.Apply(out, frames);
  // A one-shot playing ends once its last frame is out.
  const auto before = voices_.size();
  std::erase_if(voices_,
                [](const Voice& v) { return !v.looped && v.position >= v.clip->FrameCount(); });
  if (voices_.size() != before) ended_.notify_all();
}
