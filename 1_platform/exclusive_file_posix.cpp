#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "1_platform/exclusive_file.h"

ExclusiveFile::Opened ExclusiveFile::Open(const std::string& path, std::string* reason) {
  Close();
  // Not emptied yet: a file that another game is writing stays as it is.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return Opened::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return Opened::Busy;
  }
  // Where the system keeps no locks (some network file systems) the file is
  // written all the same; only a second game could then mix into it.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
    *reason = std::strerror(errno);
    ::close(fd);
    return Opened::Failed;
  }
  handle_ = fd;
  return Opened::Ok;
}

bool ExclusiveFile::Write(std::string_view bytes, std::string* reason) {
  const int fd = static_cast<int>(handle_);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *reason = n < 0 ? std::strerror(errno) : "nothing could be written";
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void ExclusiveFile::Close() {
  if (handle_ == kNone) return;
  ::close(static_cast<int>(handle_));  // the lock goes with it
  handle_ = kNone;
}
