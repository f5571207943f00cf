#pragma once
// Starting a system thread the way the game's threads do: a thread the
// system refuses fails as "Thread creation error: <reason>", a GameError
// the player reads, never a bare std::system_error.
#include <functional>
#include <thread>

std::thread StartThread(std::function<void()> body);

// While set, every StartThread fails as it does when the system has no
// thread to give (EAGAIN). For tests of the ways out of that failure.
void SetThreadStartRefused(bool refused);
