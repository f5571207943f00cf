#pragma once
// CPU time, for a timedemo's cost per frame: the game's own (every thread
// it runs, user and system time) and, where the system shows it, another
// process's, such as the X server that puts the game's frames on the screen
// and does part of every frame's work.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Seconds of CPU this process has used so far, all its threads together.
double ProcessCpuSeconds();

// The same for another process, where it can be read (Linux's /proc):
// nothing elsewhere, or when the process is gone or hidden from us.
std::optional<double> OtherProcessCpuSeconds(int pid);

// Another process's program name, or empty where it cannot be read.
std::string OtherProcessName(int pid);

// User plus system time, in clock ticks, from a /proc/PID/stat line; the
// program's name in it may hold spaces and parentheses of its own.
std::optional<uint64_t> CpuTicksInStatLine(std::string_view line);
