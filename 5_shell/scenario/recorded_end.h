#pragma once
// A recording keeps the game's final state line beside it, in FILE.state,
// so that a replay can tell whether it ended in the very same state.
#include <string>

std::string RecordedEndPath(const std::string& recordingPath);

// Empty when there is no FILE.state to compare with or the replay ended in
// its state; otherwise the one line that says the replay went wrong.
std::string CheckRecordedEnd(const std::string& recordingPath, const std::string& finalState);
