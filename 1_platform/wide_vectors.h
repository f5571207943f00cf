#pragma once
// The 32-byte (AVX2) steps of the row kernels: built in where the compiler
// can aim single functions at them (x86-64, GCC or Clang), taken only where
// the processor has them. Not on Windows: there mingw's GCC may keep 32-byte
// values on a stack aligned only to 16. The tests turn them off to check
// that the 16-byte (SSE2) steps give the same pixels.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#define REVERISCAPE_WIDE_VECTORS 1
#define REVERISCAPE_WIDE_TARGET __attribute__((target("avx2")))
#endif

// True when the 32-byte steps may run here.
bool WideVectors();
void AllowWideVectors(bool allow);
