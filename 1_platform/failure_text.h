#pragma once
// What a failure tells the player: its own text, or, when memory ran out,
// what could not be done ("std::bad_alloc" tells nothing).
#include <exception>
#include <new>
#include <string>

inline std::string FailureText(const std::exception& e, const std::string& doing) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "There is not enough memory to " + doing;
  return e.what();
}
