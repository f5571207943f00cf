#pragma once
// A file that one game at a time writes into: opened under an exclusive
// lock that lasts as long as the process holds the file, and emptied only
// once the lock is had, so a second writer is turned away before it has
// touched a byte. The lock is the system's own: a killed game leaves none.
#include <cstdint>
#include <string>
#include <string_view>

class ExclusiveFile {
 public:
  enum class Opened { Ok, Busy, Failed };

  ExclusiveFile() = default;
  ~ExclusiveFile() { Close(); }
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;

  // Busy: another holder has the lock. Failed: *reason says why.
  Opened Open(const std::string& path, std::string* reason);
  // All of bytes, or false with *reason.
  bool Write(std::string_view bytes, std::string* reason);
  void Close();

 private:
  static constexpr intptr_t kNone = -1;
  intptr_t handle_ = kNone;  // a descriptor, or a Windows handle
};
