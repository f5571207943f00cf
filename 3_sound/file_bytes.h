#pragma once
// Reads a whole file into memory. A file that cannot be opened or read
// fails with a GameError naming its full path and the system's reason.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint64_t kMaxSoundFileBytes = 64ull << 20;

std::vector<uint8_t> ReadWholeFile(const std::string& path);

// `path` made absolute against the current directory (as the system
// resolves a plain name), for messages: bytes a terminal would act on are
// shown as \xNN.
std::string FullPath(const std::string& path);
