/*
 * Converts between the bytes of a sound file and a list of named waves. ParseSoundDxg walks the
 * records front to back with one ByteReader, checks each length before taking the bytes, and hands
 * the embedded WAVE data to ReadPcmWavLayout and then DecodePcmWav. WriteSoundDxg emits the same
 * fields in the same order. Both apply the same limits on wave count, names and playing count, and
 * the first fault throws, so a partial result is not returned.
 */
#include "3_sound/sound_dxg.h"

#include <cstring>

#include "1_platform/game_error.h"
#include "1_platform/same_name.h"
#include "3_sound/byte_reader.h"

namespace {

constexpr size_t kMinWavSize = 44;  // RIFF header, "fmt " chunk, empty "data" chunk
// Name length, a name of at least one byte, flags, playing count, wave size, then the WAVE data: 9
// + 44 = 53 bytes.
constexpr size_t kMinRecordSize = 1 + 1 + 1 + 2 + 4 + kMinWavSize;
constexpr uint8_t kFlagLooped = 0x01;

// Names are plain printable ASCII without spaces, so the lister and error
// messages can always show them.
std::string NameFault(const std::string& name) {
  if (name.empty()) return "is empty";
  if (name.size() > 255) return "is longer than 255 bytes";
  for (unsigned char c : name)
    if (c < 0x21 || c > 0x7e)
      return "holds a byte (" + std::to_string(c) + ") that is not printable ASCII";
  return "";
}

// Keeps a reference to the file name, not a copy, so it must not outlive the string it was given.
class Damage {
 public:
  explicit Damage(const std::string& fileName) : fileName_(fileName) {}
  [[noreturn]] void Fail(const std::string& fault) const {
    throw GameError("Damaged sound file \"" + fileName_ + "\": " + fault);
  }

 private:
  const std::string& fileName_;
};

// Counts from 1 for the reader: index 0 of 3 gives "wave 1 of 3". An empty name is left out, for
// faults found before the name is known to be printable.
std::string Describe(uint32_t index, uint32_t count, const std::string& name) {
  std::string s = "wave " + std::to_string(index + 1) + " of " + std::to_string(count);
  if (!name.empty()) s += " (\"" + name + "\")";
  return s;
}

}  // namespace

std::vector<SoundDxgWave> ParseSoundDxg(std::span<const uint8_t> bytes,
                                        const std::string& fileName) {
  // Bytes shorter than the magic get the same message as a wrong magic; a header cut off after the
  // magic is reported as damage below.
  if (bytes.size() < sizeof kSoundDxgMagic ||
      std::memcmp(bytes.data(), kSoundDxgMagic, sizeof kSoundDxgMagic) != 0)
    throw GameError("Invalid stream format");
  const Damage damage(fileName);
  ByteReader r(bytes);
  if (!r.Has(kSoundDxgHeaderSize))
    damage.Fail("the header is cut off after " + std::to_string(bytes.size()) + " of " +
                std::to_string(kSoundDxgHeaderSize) + " bytes");
  r.Take(sizeof kSoundDxgMagic);
  const uint16_t version = r.U16();
  const uint16_t reserved = r.U16();
  const uint32_t count = r.U32();
  if (version != kSoundDxgVersion)
    damage.Fail("format version " + std::to_string(version) + " (this game reads version " +
                std::to_string(kSoundDxgVersion) + ")");
  if (reserved != 0)
    damage.Fail("reserved header field is " + std::to_string(reserved) + ", not 0");
  if (count > kSoundDxgMaxWaves)
    damage.Fail("the header announces " + std::to_string(count) + " waves, more than " +
                std::to_string(kSoundDxgMaxWaves));
  // Checked before the reserve below, so a small file cannot ask for a huge list. With 100 bytes
  // left, at most 100 / 53 = 1 wave fits, and a count of 2 is refused.
  if (size_t(count) * kMinRecordSize > r.Remaining())
    damage.Fail("the header announces " + std::to_string(count) + " waves, but the " +
                std::to_string(r.Remaining()) + " bytes after it hold at most " +
                std::to_string(r.Remaining() / kMinRecordSize));

  std::vector<SoundDxgWave> waves;
  waves.reserve(count);
  double seconds = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = r.Offset();
    // Used until the name is known, so it identifies the record by number and offset instead.
    auto cutOff = [&](const std::string& part, size_t need) {
      damage.Fail(Describe(i, count, "") + " at offset " + std::to_string(at) + ": its " + part +
                  " needs " + std::to_string(need) + " bytes, only " +
                  std::to_string(r.Remaining()) + " are left");
    };
    if (!r.Has(1)) cutOff("name length", 1);
    const uint8_t nameLength = r.U8();
    if (!r.Has(nameLength)) cutOff("name", nameLength);
    SoundDxgWave w;
    w.name = r.Text(nameLength);
    if (auto fault = NameFault(w.name); !fault.empty())
      damage.Fail(Describe(i, count, "") + " at offset " + std::to_string(at) + ": its name " +
                  fault);
    const std::string who = Describe(i, count, w.name);
    // Names must differ by more than letter case. Comparing with every earlier wave takes
    // quadratic time, which the cap on the count keeps bounded.
    for (const auto& earlier : waves)
      if (SameNameIgnoringCase(earlier.name, w.name))
        damage.Fail(who + ": the name is already used by \"" + earlier.name + "\"");
    if (!r.Has(1 + 2 + 4))
      damage.Fail(who + ": its settings need 7 bytes, only " + std::to_string(r.Remaining()) +
                  " are left");
    const uint8_t flags = r.U8();
    // Refusing unknown bits means a file using a flag this code does not know fails instead of
    // playing wrongly.
    if (flags & ~kFlagLooped) damage.Fail(who + ": unknown flag bits " + std::to_string(flags));
    w.looped = (flags & kFlagLooped) != 0;
    w.maxPlayingCount = r.U16();
    if (w.maxPlayingCount > kSoundDxgMaxPlayingLimit)
      damage.Fail(who + ": MaxPlayingCount " + std::to_string(w.maxPlayingCount) +
                  " is more than " + std::to_string(kSoundDxgMaxPlayingLimit));
    const uint32_t waveSize = r.U32();
    if (!r.Has(waveSize))
      damage.Fail(who + ": its sound data needs " + std::to_string(waveSize) + " bytes, only " +
                  std::to_string(r.Remaining()) + " are left");
    // The reader moves past the whole record here, so the next one starts right after it whatever
    // the WAVE data holds. Passing true makes the RIFF size account for every byte of it.
    auto wav = r.Take(waveSize);
    const PcmWavLayout layout =
        ReadPcmWavLayout(wav, "Damaged sound file \"" + fileName + "\": " + who, true);
    // Judged by the headers, before the samples are converted: a small file
    // of long waves is refused without the memory it would take.
    seconds += layout.Seconds();
    if (seconds > kSoundDxgMaxSeconds)
      damage.Fail(who + ": the waves up to here play for " + std::to_string(int64_t(seconds)) +
                  " seconds, more than the " + std::to_string(kSoundDxgMaxSeconds) +
                  " a sound file may hold");
    // The layout's view into `bytes` is used up here; the stored wave owns its samples, so the
    // result does not depend on the input staying alive.
    w.wave = DecodePcmWav(layout);
    waves.push_back(std::move(w));
  }
  if (r.Remaining() != 0)
    damage.Fail(std::to_string(r.Remaining()) +
                " unexpected bytes after the last wave, at offset " + std::to_string(r.Offset()));
  return waves;
}

std::vector<uint8_t> WriteSoundDxg(const std::vector<SoundDxgWave>& waves) {
  if (waves.size() > kSoundDxgMaxWaves)
    throw GameError("too many waves (" + std::to_string(waves.size()) + ", at most " +
                    std::to_string(kSoundDxgMaxWaves) + ")");
  // The header must match what ParseSoundDxg reads: magic, version, a reserved 0, then the count.
  std::vector<uint8_t> out(kSoundDxgMagic, kSoundDxgMagic + sizeof kSoundDxgMagic);
  PutU16(out, kSoundDxgVersion);
  PutU16(out, 0);
  PutU32(out, uint32_t(waves.size()));
  for (size_t i = 0; i < waves.size(); ++i) {
    const SoundDxgWave& w = waves[i];
    if (auto fault = NameFault(w.name); !fault.empty())
      throw GameError("wave name \"" + w.name + "\" " + fault);
    // Looks only at earlier waves, which still compares each pair once.
    for (size_t j = 0; j < i; ++j)
      if (SameNameIgnoringCase(waves[j].name, w.name))
        throw GameError("wave name \"" + w.name + "\" is given twice (letter case is ignored)");
    if (w.maxPlayingCount > kSoundDxgMaxPlayingLimit)
      throw GameError("MaxPlayingCount of \"" + w.name + "\" is more than " +
                      std::to_string(kSoundDxgMaxPlayingLimit));
    // Built in full first because its size is written ahead of it.
    const std::vector<uint8_t> wav = WritePcmWav(w.wave);
    if (wav.size() > UINT32_MAX) throw GameError("the sound of \"" + w.name + "\" is too long");
    // NameFault has limited the name to 1..255 bytes, so its length fits this single byte.
    out.push_back(uint8_t(w.name.size()));
    PutText(out, w.name);
    out.push_back(w.looped ? kFlagLooped : 0);
    PutU16(out, uint16_t(w.maxPlayingCount));
    PutU32(out, uint32_t(wav.size()));
    out.insert(out.end(), wav.begin(), wav.end());
  }
  return out;
}
