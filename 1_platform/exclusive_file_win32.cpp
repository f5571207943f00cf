#include <windows.h>

#include <string>

#include "1_platform/exclusive_file.h"

namespace {
std::string SystemReason(DWORD code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = n ? std::string(text, n) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
    reason.pop_back();
  return reason;
}

// A byte far past the end of any recording: held, it keeps other writers
// out while readers still see the whole file.
OVERLAPPED LockedByte() {
  OVERLAPPED at{};
  at.Offset = 0xffffffff;
  at.OffsetHigh = 0x7fffffff;
  return at;
}
}  // namespace

ExclusiveFile::Opened ExclusiveFile::Open(const std::string& path, std::string* reason) {
  Close();
  // Shared, so that a second game gets as far as the lock and is told why.
  const HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *reason = SystemReason(GetLastError());
    return Opened::Failed;
  }
  OVERLAPPED at = LockedByte();
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) &&
      GetLastError() == ERROR_LOCK_VIOLATION) {
    CloseHandle(h);
    return Opened::Busy;
  }
  if (GetFileType(h) == FILE_TYPE_DISK && !SetEndOfFile(h)) {
    *reason = SystemReason(GetLastError());
    CloseHandle(h);
    return Opened::Failed;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return Opened::Ok;
}

bool ExclusiveFile::Write(std::string_view bytes, std::string* reason) {
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) {
      *reason = SystemReason(GetLastError());
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

void ExclusiveFile::Close() {
  if (handle_ == kNone) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));  // the lock goes with it
  handle_ = kNone;
}
