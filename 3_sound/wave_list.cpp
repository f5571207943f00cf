/*
 * Turns a wave file into named items and plays them through one shared mixer. A load parses the
 * file, builds an item per wave and converts it to the output's rate; Play hands that cached clip
 * to the mixer. Items keep a plain pointer to the output, so it must outlive them.
 */
#include "3_sound/wave_list.h"

#include <new>

#include "1_platform/game_error.h"
#include "1_platform/same_name.h"
#include "3_sound/file_bytes.h"
#include "3_sound/sound_dxg.h"

TDXSound::~TDXSound() { Finalize(); }

bool TDXSound::Initialize(AudioDevice* device) {
  Finalize();
  if (!device) return false;
  // The device settles the real rate, which may differ from the wanted one, so the mixer starts
  // only afterwards.
  const int rate = device->Open(kWantedRate, &mixer_);
  if (rate <= 0) return false;
  device_ = device;
  mixer_.Start(rate);
  return true;
}

void TDXSound::Finalize() {
  if (device_) device_->Close();
  device_ = nullptr;
  mixer_.Stop();
}

TWaveCollectionItem::TWaveCollectionItem(TDXSound* sound, std::string name, bool looped,
                                         int maxPlayingCount, PcmWave wave)
    : Name(std::move(name)),
      Looped(looped),
      MaxPlayingCount(maxPlayingCount),
      Wave(std::move(wave)),
      sound_(sound) {}

std::shared_ptr<const MixClip> TWaveCollectionItem::PreparedClip() {
  const int rate = sound_->SoundMixer().SampleRate();
  // Threads playing the same item at once share one conversion: the first makes the clip, the
  // others wait for it.
  std::lock_guard lock(prepareMutex_);
  // A clip made for 44100 is converted again if the output now runs at 48000.
  if (!clip_ || clip_->sampleRate != rate)
    clip_ = std::make_shared<const MixClip>(ConvertForMixer(Wave, rate));
  return clip_;
}

void TWaveCollectionItem::Prepare() {
  if (sound_ && sound_->Initialized()) PreparedClip();
}

void TWaveCollectionItem::Play(bool wait) {
  if (!sound_ || !sound_->Initialized()) return;
  Mixer& mixer = sound_->SoundMixer();
  const Mixer::Ticket ticket = mixer.Play(PreparedClip(), Looped, MaxPlayingCount);
  if (wait && !Looped) mixer.WaitEnd(ticket);
}

void TDXWaveList::LoadFromFile(const std::string& fileName) {
  std::vector<std::unique_ptr<TWaveCollectionItem>> items;
  try {
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    std::vector<SoundDxgWave> waves = ParseSoundDxg(bytes, fileName);
    items.reserve(waves.size());
    for (SoundDxgWave& w : waves)
      items.push_back(std::make_unique<TWaveCollectionItem>(
          sound_, std::move(w.name), w.looped, int(w.maxPlayingCount), std::move(w.wave)));
    for (auto& item : items) item->Prepare();
  } catch (const std::bad_alloc&) {
    // The player reads which file could not be held, not "std::bad_alloc".
    throw GameError("Cannot load sound file \"" + FullPath(fileName) +
                    "\". There is not enough memory for its waves");
  }
  // Reached only when every wave is ready. The old items die here, so references from Find or Item
  // end with them.
  items_ = std::move(items);
}

TWaveCollectionItem& TDXWaveList::Find(std::string_view name) {
  // With duplicate names the first in file order wins.
  for (auto& item : items_)
    if (SameNameIgnoringCase(item->Name, name)) return *item;
  throw GameError("Wave '" + std::string(name) + "' not found");
}
