#pragma once
// A recording keeps the game's final state line beside it, in FILE.state,
// so that a replay can tell whether it ended in the very same state.
#include <string>

struct Scenario;

std::string RecordedEndPath(const std::string& recordingPath);

// Empty when there is no FILE.state to compare with or the replay ended in
// its state; otherwise the one line that says the replay went wrong.
std::string CheckRecordedEnd(const std::string& recordingPath, const std::string& finalState);

// What an output path would overwrite that a replay of the recording is
// judged by: "the recording" or "its final state" (the same file, by any
// name or link), or empty when it is another file.
std::string WhatOutputWouldOverwrite(const std::string& outputPath,
                                     const std::string& recordingPath);

// Whether a recording can be trusted to be whole. A recording the recorder
// finished ends in its end mark; one that begins with the mark of a
// recording but lacks the end was cut short (the game killed, the disk
// full), and replaying it is a mistake unless asked for. Recordings from
// before the marks, with only their "version" line, cannot be checked.
struct RecordingWholeness {
  bool endsEarly = false;  // cut short: an error unless replayed anyway
  std::string note;        // the line for standard error, or empty
};
RecordingWholeness CheckRecordingWhole(const Scenario& scenario, bool replayAnyway);
