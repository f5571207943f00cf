#pragma once
// The failure every layer of the game raises: its text is what the player
// reads in the message box, so it must name the file or item and the reason.
#include <stdexcept>
#include <string>

class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& message) : std::runtime_error(message) {}
};
