#include "3_sound/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "1_platform/file_open_flags.h"
#include "1_platform/game_error.h"
#include "1_platform/printable_text.h"

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

// Closes the descriptor on every way out.
struct FileHandle {
  int fd;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string FullPath(const std::string& path) {
  std::error_code ec;
  auto full = std::filesystem::absolute(path, ec);
  // The working directory is anybody's choice of bytes: shown, not obeyed.
  return PrintableText(ec ? path : full.lexically_normal().string());
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  auto openFault = [&](int error) {
    return GameError("Cannot open file \"" + FullPath(path) + "\". " + Reason(error));
  };
  auto notRegular = [&] {
    return GameError("Cannot open file \"" + FullPath(path) + "\". It is not a regular file");
  };
  // A pipe would block the open until someone writes to it, and a socket
  // cannot be opened at all: judge what the name refers to first.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode))
    throw notRegular();
  // Never blocks, should the name have become a pipe since.
  FileHandle file{::open(path.c_str(), kReadBytesOpenFlags)};
  if (file.fd < 0) throw openFault(errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) throw openFault(errno);
  if (S_ISDIR(info.st_mode)) throw openFault(EISDIR);
  if (!S_ISREG(info.st_mode)) throw notRegular();
  if (uint64_t(info.st_size) > kMaxSoundFileBytes)
    throw GameError("Cannot read file \"" + FullPath(path) + "\". It is " +
                    std::to_string(info.st_size) + " bytes, more than a sound file may be");
  std::vector<uint8_t> bytes(size_t(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw GameError("Cannot read file \"" + FullPath(path) + "\". " + Reason(errno));
    if (got == 0) break;  // shrank while we read: what is there is judged as it is
    done += size_t(got);
  }
  bytes.resize(done);
  return bytes;
}
