// The "sound.dxg" reader: good files read back as written, and any damaged
// or missing file fails with a message that says what is wrong.
#include "3_sound/sound_dxg.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>

#include "1_platform/game_error.h"
#include "3_sound/byte_reader.h"
#include "3_sound/wave_list.h"
#include "tests/sound_test_device.h"
#include "tests/support/in_child.h"

namespace {

std::string ErrorOf(const std::vector<uint8_t>& bytes) {
  try {
    ParseSoundDxg(bytes, "x.dxg");
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

// Two small waves: "mag0" (3 frames mono) and "Bell" (2 frames stereo, looped, max 2).
std::vector<SoundDxgWave> SmallWaves() {
  SoundDxgWave a{"mag0", false, 0, ConstantWave(8000, 3, 0, true)};
  SoundDxgWave b{"Bell", true, 2, {}};
  b.wave.sampleRate = 22050;
  b.wave.channels = 2;
  b.wave.bitsPerSample = 16;
  b.wave.samples = {-32768, 32767, 5, -5};
  return {a, b};
}

// Where the fields of SmallWaves() lie in its file.
constexpr size_t kRecord1 = 16;
constexpr size_t kWav1 = kRecord1 + 1 + 4 + 1 + 2 + 4;
constexpr size_t kWav1Size = 44 + 3 * 2;
constexpr size_t kRecord2 = kWav1 + kWav1Size;

TEST(SoundDxgFormat, RoundTripsEveryField) {
  const auto waves = SmallWaves();
  const auto bytes = WriteSoundDxg(waves);
  const auto back = ParseSoundDxg(bytes, "x.dxg");
  ASSERT_EQ(back.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back[i].name, waves[i].name);
    EXPECT_EQ(back[i].looped, waves[i].looped);
    EXPECT_EQ(back[i].maxPlayingCount, waves[i].maxPlayingCount);
    EXPECT_EQ(back[i].wave.sampleRate, waves[i].wave.sampleRate);
    EXPECT_EQ(back[i].wave.channels, waves[i].wave.channels);
    EXPECT_EQ(back[i].wave.samples, waves[i].wave.samples);
  }
  EXPECT_EQ(bytes[kRecord2], 4);  // the layout the corruption table relies on
}

TEST(SoundDxgFormat, EightBitWavesWithExtraChunksRead) {
  // A WAV from another tool: 8-bit stereo with a LIST chunk of odd size.
  std::vector<uint8_t> wav;
  PutText(wav, "RIFF");
  PutU32(wav, 4 + 24 + 12 + 12);
  PutText(wav, "WAVEfmt ");
  PutU32(wav, 16);
  PutU16(wav, 1);
  PutU16(wav, 2);
  PutU32(wav, 11025);
  PutU32(wav, 22050);
  PutU16(wav, 2);
  PutU16(wav, 8);
  PutText(wav, "LIST");
  PutU32(wav, 3);
  PutText(wav, "abc");
  wav.push_back(0);  // pad byte
  PutText(wav, "data");
  PutU32(wav, 4);
  for (uint8_t b : {0, 128, 255, 129}) wav.push_back(b);
  const PcmWave w = ParsePcmWav(wav, "x.wav", true);
  EXPECT_EQ(w.bitsPerSample, 8);
  EXPECT_EQ(w.FrameCount(), 2u);
  EXPECT_EQ(w.samples, (std::vector<int16_t>{-32768, 0, 32512, 256}));
}

TEST(SoundDxgFormat, WrongHeaderIsInvalidStreamFormat) {
  EXPECT_EQ(ErrorOf({}), "Invalid stream format");
  EXPECT_EQ(ErrorOf({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}), "Invalid stream format");
  auto bytes = WriteSoundDxg(SmallWaves());
  bytes[3] ^= 0x20;
  EXPECT_EQ(ErrorOf(bytes), "Invalid stream format");
}

TEST(SoundDxgFormat, EveryTruncationFailsClearly) {
  const auto bytes = WriteSoundDxg(SmallWaves());
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    // A copy of exactly `cut` bytes, so AddressSanitizer sees any read past it.
    const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
    const std::string error = ErrorOf(part);
    if (cut < 8)
      EXPECT_EQ(error, "Invalid stream format") << "cut at " << cut;
    else
      EXPECT_EQ(error.rfind("Damaged sound file \"x.dxg\": ", 0), 0u)
          << "cut at " << cut << ": " << error;
  }
}

// Whatever follows the magic, the reader either reads waves or names what
// is wrong; it never throws anything else, and never reads past the end
// (AddressSanitizer watches). Half the cases also carry a sound header, so
// the records themselves are reached.
TEST(SoundDxgFormat, RandomBytesBehindTheMagicFailClearly) {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  const auto good = WriteSoundDxg(SmallWaves());
  for (int n = 0; n < 3000; ++n) {
    std::vector<uint8_t> bytes(kSoundDxgMagic, kSoundDxgMagic + sizeof kSoundDxgMagic);
    if (n % 2 == 0) bytes.insert(bytes.end(), {1, 0, 0, 0, uint8_t(next() % 4), 0, 0, 0});
    if (n % 3 == 0) bytes.insert(bytes.end(), good.begin() + long(bytes.size()), good.end());
    for (uint32_t extra = next() % 200; extra > 0; --extra) bytes.push_back(uint8_t(next() >> 24));
    if (n % 3 == 0)  // the good file with a few bytes changed in place
      for (int k = 0; k < 4; ++k) bytes[8 + next() % (bytes.size() - 8)] = uint8_t(next() >> 24);
    const std::vector<uint8_t> exact(bytes);  // no spare capacity to hide a read past the end
    try {
      ParseSoundDxg(exact, "x.dxg");
    } catch (const GameError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Damaged sound file \"x.dxg\": ", 0), 0u) << e.what();
    }
  }
}

struct Corruption {
  const char* what;
  size_t offset;
  std::vector<uint8_t> bytes;  // written over the good file at offset
  const char* expected;        // part of the message
};

void PrintTo(const Corruption& c, std::ostream* os) { *os << c.what; }

class SoundDxgCorruption : public testing::TestWithParam<Corruption> {};

TEST_P(SoundDxgCorruption, FailsWithItsReason) {
  const Corruption& c = GetParam();
  auto bytes = WriteSoundDxg(SmallWaves());
  std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
  const std::string error = ErrorOf(bytes);
  EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  EXPECT_EQ(error.rfind("Damaged sound file \"x.dxg\": ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SoundDxgCorruption,
    testing::Values(
        Corruption{"version", 8, {2, 0}, "format version 2 (this game reads version 1)"},
        Corruption{"reserved", 10, {1, 0}, "reserved header field is 1"},
        Corruption{"huge count", 12, {0xff, 0xff, 0xff, 0xff}, "4294967295 waves, more than"},
        Corruption{"count too big",
                   12,
                   {3, 0, 0, 0},
                   "announces 3 waves, but the 126 bytes after it hold at most 2"},
        Corruption{"count too small", 12, {1, 0, 0, 0}, "unexpected bytes after the last wave"},
        Corruption{"empty name", kRecord1, {0}, "its name is empty"},
        Corruption{"name with a space", kRecord1 + 2, {' '}, "not printable ASCII"},
        Corruption{
            "duplicate name", kRecord2 + 1, {'M', 'A', 'G', '0'}, "already used by \"mag0\""},
        Corruption{"flags", kWav1 - 7, {2}, "unknown flag bits 2"},
        Corruption{"max playing", kWav1 - 6, {0xe8, 0x03}, "MaxPlayingCount 1000 is more than 256"},
        Corruption{"wave size", kWav1 - 4, {0xf0, 0xff, 0xff, 0xff}, "needs 4294967280 bytes"},
        Corruption{"wave size short", kWav1 - 4, {kWav1Size - 2}, "RIFF size"},
        Corruption{"RIFF id", kWav1, {'R', 'I', 'F', 'X'}, "does not start with \"RIFF\""},
        Corruption{"RIFF size",
                   kWav1 + 4,
                   {kWav1Size - 8 + 1},
                   "RIFF size 43 does not fit the 50 bytes there"},
        Corruption{"WAVE id", kWav1 + 8, {'W', 'A', 'V', 'X'}, "RIFF form is not \"WAVE\""},
        Corruption{"fmt missing", kWav1 + 12, {'f', 'm', 'X'}, "\"data\" chunk comes before"},
        Corruption{"format tag", kWav1 + 20, {3, 0}, "format tag 3 is not PCM"},
        Corruption{"channels", kWav1 + 22, {6, 0}, "6 channels"},
        Corruption{"rate", kWav1 + 24, {0, 0, 0, 0}, "sample rate 0 Hz"},
        Corruption{"byte rate", kWav1 + 28, {1, 0, 0, 0}, "byte rate 1 should be 16000"},
        Corruption{"block align", kWav1 + 32, {4, 0}, "block align 4 should be 2"},
        Corruption{"bits", kWav1 + 34, {24, 0}, "24 bits per sample"},
        Corruption{"data missing", kWav1 + 36, {'d', 'a', 't', 'X'}, "has no \"data\" chunk"},
        Corruption{"data too long", kWav1 + 40, {8}, "says 8 bytes, only 6 are there"},
        Corruption{"half a frame", kWav1 + 40, {5}, "not a whole number of 2-byte frames"}),
    [](const testing::TestParamInfo<Corruption>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(SoundDxgFile, LoadFindsNamesIgnoringCase) {
  ScratchDir dir;
  WriteBytes(dir.Path() / "s.dxg", WriteSoundDxg(SmallWaves()));
  TDXSound sound;
  TDXWaveList list(&sound);
  list.LoadFromFile((dir.Path() / "s.dxg").string());
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(&list.Find("MAG0"), &list.Item(0));
  EXPECT_EQ(&list.Find("bell"), &list.Item(1));
  EXPECT_TRUE(list.Find("bElL").Looped);
  EXPECT_EQ(list.Find("Bell").MaxPlayingCount, 2);
  try {
    list.Find("mag1");
    FAIL() << "found a wave that is not there";
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "Wave 'mag1' not found");
  }
}

std::string LoadError(const std::string& name) {
  TDXSound sound;
  TDXWaveList list(&sound);
  try {
    list.LoadFromFile(name);
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

// Root reads every file: an unreadable file is judged by a child that has
// given up root first.
std::string LoadErrorAsNobody(const std::string& name) {
  return InChild([&] {
    if (::geteuid() == 0 && ::setuid(65534) != 0) return std::string("setuid failed");
    return LoadError(name);
  });
}

// Whatever the name refers to, the load ends at once with a message naming
// the full path: nothing blocks (a pipe without a writer), nothing is read
// into memory that a sound file could not be (a 2 GB file).
TEST(SoundDxgFile, MissingOrUnreadableFileNamesItsFullPath) {
  ScratchDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::create_directory("folder.dxg");
  ASSERT_EQ(::mkfifo("pipe.dxg", 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket.dxg");
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  WriteBytes("empty.dxg", {});
  WriteBytes("locked.dxg", WriteSoundDxg(SmallWaves()));
  std::filesystem::permissions("locked.dxg", std::filesystem::perms::none);
  { std::ofstream huge("huge.dxg"); }
  std::filesystem::resize_file("huge.dxg", 2'000'000'000);  // sparse: takes no disk
  std::filesystem::create_symlink("pipe.dxg", "to_pipe.dxg");

  const std::string notRegular = "\". It is not a regular file";
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"sound.dxg", "Cannot open file \"" + here + "/sound.dxg\". No such file or directory"},
      {"folder.dxg", "Cannot open file \"" + here + "/folder.dxg\". Is a directory"},
      {"pipe.dxg", "Cannot open file \"" + here + "/pipe.dxg" + notRegular},
      {"to_pipe.dxg", "Cannot open file \"" + here + "/to_pipe.dxg" + notRegular},
      {"socket.dxg", "Cannot open file \"" + here + "/socket.dxg" + notRegular},
      {"/dev/zero", "Cannot open file \"/dev/zero" + notRegular},
      {"empty.dxg", "Invalid stream format"},
      {"huge.dxg", "Cannot read file \"" + here +
                       "/huge.dxg\". It is 2000000000 bytes, more than a sound file may be"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.name), c.expected) << c.name;
  EXPECT_EQ(LoadErrorAsNobody(here + "/locked.dxg"),
            "Cannot open file \"" + here + "/locked.dxg\". Permission denied");
  ::close(sock);
  std::filesystem::current_path(before);
}

// A directory's name is anybody's choice of bytes: the message shows them,
// the terminal does not act on them.
TEST(SoundDxgFile, AWorkingDirectoryOfOddBytesIsShownPrintably) {
  ScratchDir dir;
  const auto before = std::filesystem::current_path();
  const std::filesystem::path odd = dir.Path() / "clear\x1b[2J\a";
  std::filesystem::create_directory(odd);
  std::filesystem::current_path(odd);
  const std::string parent = std::filesystem::current_path().parent_path().string();
  EXPECT_EQ(LoadError("sound.dxg"),
            "Cannot open file \"" + parent +
                "/clear\\x1b[2J\\x07/sound.dxg\". No such file or directory");
  std::filesystem::current_path(before);
}

// Waves held ready for the mixer take about 176 bytes a second each: a file
// may hold five minutes of sound, whatever its size on disk.
TEST(SoundDxgFormat, AtMostFiveMinutesOfSoundInAFile) {
  const struct {
    size_t firstFrames, secondFrames;  // at 1000 Hz
    const char* expected;              // "" for a file that loads
  } cases[] = {
      {150'000, 150'000, ""},
      {150'000, 150'001,
       "Damaged sound file \"x.dxg\": wave 2 of 2 (\"b\"): the waves up to here play for 300 "
       "seconds, more than the 300 a sound file may hold"},
      {301'000, 1, "wave 1 of 2 (\"a\"): the waves up to here play for 301 seconds"},
  };
  for (const auto& c : cases) {
    const std::string error =
        ErrorOf(WriteSoundDxg({{"a", false, 0, ConstantWave(1000, c.firstFrames, 1)},
                               {"b", false, 0, ConstantWave(1000, c.secondFrames, 1)}}));
    if (*c.expected == 0)
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Short of memory while loading, the player reads which file and why.
TEST(SoundDxgFile, NotEnoughMemoryNamesTheFile) {
  ScratchDir dir;
  const std::string path = (dir.Path() / "big.dxg").string();
  PcmWave wave;
  wave.sampleRate = 192000;
  wave.channels = 2;
  wave.bitsPerSample = 16;
  wave.samples.assign(16u << 20, 7);  // 32 MiB of sound, 44 seconds
  WriteBytes(path, WriteSoundDxg({{"mag0", false, 0, std::move(wave)}}));
  const std::string error = InChild([&] {
    LimitMemoryToCurrentPlus(48u << 20);  // room for the file's bytes, not for its waves too
    return LoadError(path);
  });
  EXPECT_EQ(error,
            "Cannot load sound file \"" + path + "\". There is not enough memory for its waves");
}

// A file of too much sound is refused by its wave headers alone: the memory
// its samples would take once converted is never asked for.
TEST(SoundDxgFile, TooLongASoundIsRefusedBeforeItsSamplesAreConverted) {
  ScratchDir dir;
  const std::string path = (dir.Path() / "long.dxg").string();
  PcmWave wave;
  wave.sampleRate = 1000;
  wave.channels = 1;
  wave.bitsPerSample = 16;
  wave.samples.assign(16u << 20, 7);  // 32 MiB: four and a half hours at 1000 Hz
  WriteBytes(path, WriteSoundDxg({{"mag0", false, 0, std::move(wave)}}));
  const std::string error = InChild([&] {
    LimitMemoryToCurrentPlus(48u << 20);
    return LoadError(path);
  });
  EXPECT_EQ(error,
            "Damaged sound file \"" + path +
                "\": wave 1 of 1 (\"mag0\"): the waves up to here play for 16777 seconds, more "
                "than the 300 a sound file may hold");
}
#endif

TEST(SoundDxgFile, FailedLoadKeepsTheWavesItHad) {
  ScratchDir dir;
  WriteBytes(dir.Path() / "good.dxg", WriteSoundDxg(SmallWaves()));
  WriteBytes(dir.Path() / "bad.dxg", {'n', 'o', 'p', 'e'});
  TDXSound sound;
  TDXWaveList list(&sound);
  list.LoadFromFile((dir.Path() / "good.dxg").string());
  EXPECT_THROW(list.LoadFromFile((dir.Path() / "bad.dxg").string()), GameError);
  EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
