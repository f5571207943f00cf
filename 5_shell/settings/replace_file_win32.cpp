/*
 * Puts new contents in place of a file by writing to path plus ".new", flushing that and moving it
 * over the old one, with UTF-8 paths widened for the calls.
 */
#include <windows.h>

#include <cstdio>

#include "5_shell/settings/replace_file.h"

namespace {
std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  // n counts the closing null, which the string keeps for itself.
  std::wstring w(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
  return w;
}

std::string Why(const std::string& what) {
  return what + " (Windows error " + std::to_string(GetLastError()) + ")";
}
}  // namespace

std::string ReplaceFileContents(const std::string& path, const std::string& bytes) {
  const std::string name = path + ".new";
  const std::wstring wideName = Wide(name);
  HANDLE file = CreateFileW(wideName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Why("cannot make " + name);
  DWORD written = 0;
  const bool wrote =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size() && FlushFileBuffers(file);
  // Why reads GetLastError, so it comes before CloseHandle, which may change it.
  std::string why = wrote ? std::string() : Why("cannot write " + name);
  // The file was opened with no sharing, so it has to be closed before the move.
  CloseHandle(file);
  if (why.empty() && !MoveFileExW(wideName.c_str(), Wide(path).c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    why = Why("cannot put " + name + " in place of " + path);
  if (!why.empty()) DeleteFileW(wideName.c_str());
  return why;
}
