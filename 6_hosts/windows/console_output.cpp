/*
 * Finds out whether printed output leads anywhere, borrows the parent's console for a stream that
 * does not, and shows errors in a box.
 */
#include "6_hosts/windows/console_output.h"

#include <windows.h>

#include <cstdio>

namespace {
bool LeadsSomewhere(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::wstring Wide(const std::string& utf8) {
  // The length -1 makes the count include the closing null: "abc" gives 4, cut back to 3 below.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), n);
  wide.resize(size_t(n - 1));
  return wide;
}
}  // namespace

bool ConnectStartingConsole() {
  // Judged before attaching, so that a stream already sent to a file or pipe is not reopened on
  // the console.
  const bool out = LeadsSomewhere(STD_OUTPUT_HANDLE);
  const bool err = LeadsSomewhere(STD_ERROR_HANDLE);
  if (out && err) return true;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return out || err;
  if (!out) (void)!std::freopen("CONOUT$", "w", stdout);
  if (!err) (void)!std::freopen("CONOUT$", "w", stderr);
  return true;
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONERROR);
}
