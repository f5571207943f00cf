// Packs WAV files into a "sound.dxg" and lists what one holds.
//
//   reveriscape_soundtool pack <out.dxg> <name>=<file.wav>[,looped][,max=<n>] ...
//   reveriscape_soundtool list <file.dxg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "1_platform/game_error.h"
#include "3_sound/file_bytes.h"
#include "3_sound/sound_dxg.h"

namespace {

// "<name>=<file.wav>[,looped][,max=<n>]"
SoundDxgWave ReadWaveArgument(const std::string& arg) {
  const size_t eq = arg.find('=');
  // The first '=' splits the argument, so a path may hold more of them: "a=b=c.wav" names the wave
  // "a" and reads "b=c.wav". An empty name is refused.
  if (eq == std::string::npos || eq == 0)
    throw GameError("\"" + arg + "\": expected <name>=<file.wav>[,looped][,max=<n>]");
  SoundDxgWave w;
  w.name = arg.substr(0, eq);
  std::string rest = arg.substr(eq + 1);
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t comma = rest.find(',', at);
    // At the last piece comma is npos; substr cuts the huge count at the end of the string, so
    // that piece is stored before the loop breaks. "hit.wav,looped,max=4" gives three parts, and a
    // path cannot contain a comma.
    parts.push_back(rest.substr(at, comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "looped") {
      w.looped = true;
    } else if (parts[i].rfind("max=", 0) == 0 && parts[i].size() > 4 &&
               parts[i].find_first_not_of("0123456789", 4) == std::string::npos &&
               parts[i].size() <= 8) {
      // The tests above leave one to four digits after "max=", so stoul can neither throw nor
      // overflow: "max=12" gives 12, and 9999 is the highest.
      w.maxPlayingCount = uint32_t(std::stoul(parts[i].substr(4)));
    } else {
      throw GameError("\"" + arg + "\": unknown option \"" + parts[i] + "\"");
    }
  }
  // Read only after every option has passed, so a mistyped option fails before the disk is
  // touched.
  const std::vector<uint8_t> bytes = ReadWholeFile(parts[0]);
  w.wave = ParsePcmWav(bytes, parts[0], false);
  return w;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Written beside the target and renamed, so a failed pack never leaves a
  // half-written file where the game looks for one.
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a late write error shows in the test below; the
    // destructor would swallow it.
    out.close();
    if (!out) throw GameError("cannot write \"" + FullPath(temp) + "\"");
  }
  std::filesystem::rename(temp, path);
}

int Pack(int argc, char** argv) {
  std::vector<SoundDxgWave> waves;
  for (int i = 3; i < argc; ++i) waves.push_back(ReadWaveArgument(argv[i]));
  const std::vector<uint8_t> bytes = WriteSoundDxg(waves);
  // The parsed waves are dropped; an exception here leaves before WriteFile, so an archive already
  // at the target stays as it was.
  ParseSoundDxg(bytes, argv[2]);  // what the game will read must read back
  WriteFile(argv[2], bytes);
  return 0;
}

int List(const char* path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  const std::vector<SoundDxgWave> waves = ParseSoundDxg(bytes, path);
  std::printf("%s: %zu bytes, %zu waves\n", path, bytes.size(), waves.size());
  std::printf("%-16s %-6s %-4s %7s %3s %4s %9s %8s\n", "name", "looped", "max", "rate", "ch",
              "bits", "frames", "ms");
  for (const SoundDxgWave& w : waves)
    std::printf("%-16s %-6s %-4u %7d %3d %4d %9zu %8.1f\n", w.name.c_str(), w.looped ? "yes" : "no",
                w.maxPlayingCount, w.wave.sampleRate, w.wave.channels, w.wave.bitsPerSample,
                w.wave.FrameCount(), w.wave.Seconds() * 1000.0);
  return 0;
}

int Usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s pack <out.dxg> <name>=<file.wav>[,looped][,max=<n>] ...\n"
               "       %s list <file.dxg>\n",
               self, self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // The argc test comes first because argv[1] and argv[2] exist only from three arguments on.
    if (argc >= 3 && std::strcmp(argv[1], "pack") == 0) return Pack(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) return List(argv[2]);
    // Wrong usage exits with 2, a failed command with 1.
    return Usage(argv[0]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
}
