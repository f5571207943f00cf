#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "5_shell/settings/replace_file.h"

namespace {
std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }
}  // namespace

std::string ReplaceFileContents(const std::string& path, const std::string& bytes) {
  std::vector<char> temporary(path.begin(), path.end());
  const std::string suffix = ".new-XXXXXX";
  temporary.insert(temporary.end(), suffix.begin(), suffix.end());
  temporary.push_back('\0');
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Why("cannot make a new file beside " + path);
  const std::string name = temporary.data();
  auto fail = [&](const std::string& why) {
    close(fd);
    unlink(name.c_str());
    return why;
  };
  // mkstemp makes the file for its owner alone; settings are the usual kind.
  if (fchmod(fd, 0644) != 0) return fail(Why("cannot set the mode of " + name));
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(Why("cannot write " + name));
    written += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) return fail(Why("cannot write " + name + " to the disk"));
  if (close(fd) != 0) {
    const std::string why = Why("cannot write " + name);
    unlink(name.c_str());
    return why;
  }
  if (std::rename(name.c_str(), path.c_str()) != 0) {
    const std::string why = Why("cannot put " + name + " in place of " + path);
    unlink(name.c_str());
    return why;
  }
  // The rename itself reaches the disk with its folder; if that cannot be
  // made sure of, the file is still whole, old or new.
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    (void)fsync(dir);
    close(dir);
  }
  return {};
}
