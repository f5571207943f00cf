/*
 * Turns RIFF WAVE bytes into 16-bit samples and back. Reading is split in two: ReadPcmWavLayout
 * checks the headers and returns a view of the sound, and DecodePcmWav converts that view, so a
 * caller can judge the length before paying for the samples. The view points into the caller's
 * bytes, which must outlive it. Faults found while checking leave as a GameError through Fail.
 */
#include "3_sound/pcm_wave.h"

#include "1_platform/game_error.h"
#include "3_sound/byte_reader.h"

namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;

[[noreturn]] void Fail(const std::string& what, const std::string& fault) {
  throw GameError(what + ": " + fault);
}

struct Format {
  int channels = 0, rate = 0, bits = 0;
};

// Only the first 16 bytes are read; a longer chunk is accepted and its extra bytes are ignored.
Format ReadFormat(std::span<const uint8_t> chunk, const std::string& what) {
  if (chunk.size() < 16)
    Fail(what, "its \"fmt \" chunk has " + std::to_string(chunk.size()) +
                   " bytes, fewer than the 16 a PCM format needs");
  ByteReader r(chunk);
  const uint16_t tag = r.U16();
  const uint16_t channels = r.U16();
  const uint32_t rate = r.U32();
  const uint32_t byteRate = r.U32();
  const uint16_t blockAlign = r.U16();
  const uint16_t bits = r.U16();
  if (tag != 1) Fail(what, "format tag " + std::to_string(tag) + " is not PCM (1)");
  if (channels != 1 && channels != 2)
    Fail(what, std::to_string(channels) + " channels (only mono and stereo play)");
  if (bits != 8 && bits != 16) Fail(what, std::to_string(bits) + " bits per sample (8 or 16)");
  if (rate < uint32_t(kMinRate) || rate > uint32_t(kMaxRate))
    Fail(what, "sample rate " + std::to_string(rate) + " Hz is outside " +
                   std::to_string(kMinRate) + ".." + std::to_string(kMaxRate));
  // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, so at 44100 Hz the byte rate must be
  // 176400. With the rate already bounded, that product cannot overflow.
  const uint32_t wantAlign = channels * bits / 8;
  if (blockAlign != wantAlign)
    Fail(what,
         "block align " + std::to_string(blockAlign) + " should be " + std::to_string(wantAlign));
  if (byteRate != rate * wantAlign)
    Fail(what, "byte rate " + std::to_string(byteRate) + " should be " +
                   std::to_string(rate * wantAlign));
  return {channels, int(rate), bits};
}

}  // namespace

PcmWavLayout ReadPcmWavLayout(std::span<const uint8_t> bytes, const std::string& what,
                              bool exactSize) {
  ByteReader r(bytes);
  if (!r.Has(12)) Fail(what, "too short for a RIFF WAVE header");
  if (r.Text(4) != "RIFF") Fail(what, "does not start with \"RIFF\"");
  const uint32_t riffSize = r.U32();
  if (r.Text(4) != "WAVE") Fail(what, "RIFF form is not \"WAVE\"");
  // Has(12) passed, so subtracting 8 cannot wrap. The lower bound of 4 covers the "WAVE" form type
  // and keeps riffSize - 4 below from wrapping.
  if (riffSize < 4 || riffSize > bytes.size() - 8)
    Fail(what, "RIFF size " + std::to_string(riffSize) + " does not fit the " +
                   std::to_string(bytes.size()) + " bytes there");
  if (exactSize && riffSize != bytes.size() - 8)
    Fail(what, "RIFF size " + std::to_string(riffSize) + " leaves " +
                   std::to_string(bytes.size() - 8 - riffSize) + " unexplained bytes");
  // Chunks live inside the RIFF form only.
  ByteReader chunks(bytes.subspan(12, riffSize - 4));
  bool haveFormat = false;
  Format format;
  while (chunks.Remaining() > 0) {
    if (!chunks.Has(8))
      Fail(what, "chunk header at offset " + std::to_string(12 + chunks.Offset()) + " is cut off");
    // Chunk offsets in messages count from the start of the bytes, so the 12 header bytes are
    // added back.
    const size_t at = 12 + chunks.Offset();
    const std::string id = chunks.Text(4);
    const uint32_t size = chunks.U32();
    if (!chunks.Has(size))
      Fail(what, "chunk at offset " + std::to_string(at) + " says " + std::to_string(size) +
                     " bytes, only " + std::to_string(chunks.Remaining()) + " are there");
    auto body = chunks.Take(size);
    // RIFF pads an odd-sized chunk to an even length; a pad byte missing at the very end is
    // tolerated.
    if (size % 2 == 1 && chunks.Has(1)) chunks.U8();  // pad byte
    if (id == "fmt ") {
      if (haveFormat) Fail(what, "has two \"fmt \" chunks");
      format = ReadFormat(body, what);
      haveFormat = true;
    } else if (id == "data") {
      // The frame size used next comes from the format, so the order of the two chunks matters.
      if (!haveFormat) Fail(what, "its \"data\" chunk comes before the \"fmt \" chunk");
      const size_t frameBytes = size_t(format.channels) * format.bits / 8;
      if (body.size() % frameBytes != 0)
        Fail(what, "data size " + std::to_string(body.size()) + " is not a whole number of " +
                       std::to_string(frameBytes) + "-byte frames");
      // The first "data" chunk ends the walk, and chunks after it are not looked at. Its size may
      // be 0, which gives a wave without frames.
      return {format.rate, format.channels, format.bits, body};
    }
  }
  Fail(what, haveFormat ? "has no \"data\" chunk" : "has no \"fmt \" chunk");
}

PcmWave DecodePcmWav(const PcmWavLayout& layout) {
  PcmWave wave;
  wave.sampleRate = layout.sampleRate;
  wave.channels = layout.channels;
  wave.bitsPerSample = layout.bitsPerSample;
  ByteReader d(layout.data);
  if (layout.bitsPerSample == 8) {
    // 8-bit WAVE samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    wave.samples.reserve(layout.data.size());
    while (d.Remaining() > 0) wave.samples.push_back(int16_t((int(d.U8()) - 128) * 256));
  } else {
    wave.samples.reserve(layout.data.size() / 2);
    while (d.Remaining() > 0) wave.samples.push_back(int16_t(d.U16()));
  }
  return wave;
}

PcmWave ParsePcmWav(std::span<const uint8_t> bytes, const std::string& what, bool exactSize) {
  return DecodePcmWav(ReadPcmWavLayout(bytes, what, exactSize));
}

// The samples are written as 16-bit whatever bitsPerSample says, so a wave read from 8 bits takes
// two bytes per sample here.
std::vector<uint8_t> WritePcmWav(const PcmWave& wave) {
  const uint32_t dataBytes = uint32_t(wave.samples.size() * 2);
  const uint16_t align = uint16_t(wave.channels * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutText(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 8 + 16 for the "fmt " chunk and
  // 8 for the "data" header make 36. The data size is even, so no pad byte follows it.
  PutU32(out, 36 + dataBytes);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, uint16_t(wave.channels));
  PutU32(out, uint32_t(wave.sampleRate));
  PutU32(out, uint32_t(wave.sampleRate) * align);
  PutU16(out, align);
  PutU16(out, 16);
  PutText(out, "data");
  PutU32(out, dataBytes);
  for (int16_t s : wave.samples) PutU16(out, uint16_t(s));
  return out;
}
