/*
 * Starts threads so that a real refusal and the test switch end in the same GameError.
 */
#include "1_platform/thread_start.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "1_platform/game_error.h"

namespace {
std::atomic<bool> g_refused{false};
}

std::thread StartThread(std::function<void()> body) {
  try {
    // Thrown inside the try so that the catch below rewords it like a real refusal.
    if (g_refused.load())
      throw std::system_error(EAGAIN, std::generic_category(), "thread start refused");
    return std::thread(std::move(body));
  } catch (const std::system_error& e) {
    throw GameError(std::string("Thread creation error: ") + e.what());
  }
}

void SetThreadStartRefused(bool refused) { g_refused.store(refused); }
