#pragma once
// How a file is opened to read its bytes as they are: never blocking, should
// the name be a pipe, and never left open in a program the game starts. On
// Windows neither applies, but without O_BINARY the C runtime would turn
// every "\r\n" in the bytes into "\n".
#include <fcntl.h>

#if defined(_WIN32)
inline constexpr int kReadBytesOpenFlags = O_RDONLY | O_BINARY;
#else
inline constexpr int kReadBytesOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
#endif
