#pragma once
// A message laid out for a message box, which shows each line as it is:
// every sentence starts a line of its own, and a line longer than `width`
// characters is broken at its last space that fits, so the box stays
// within a small screen.
#include <cstddef>
#include <string>

std::string BoxLines(const std::string& text, size_t width = 90);
