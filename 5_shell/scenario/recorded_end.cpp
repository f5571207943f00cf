/*
 * Checks a recording against its replay and judges whether it was written whole. The final state
 * lies in a file beside the recording, and RecordedEndPath is the one place that forms its name.
 * The checks here return text for the caller to show and leave the files as they are.
 */
#include "5_shell/scenario/recorded_end.h"

#include <filesystem>
#include <fstream>

#include "1_platform/printable_text.h"
#include "5_shell/scenario/json_fields.h"
#include "5_shell/scenario/scenario.h"

std::string RecordedEndPath(const std::string& recordingPath) { return recordingPath + ".state"; }

std::string CheckRecordedEnd(const std::string& recordingPath, const std::string& finalState) {
  std::ifstream in(RecordedEndPath(recordingPath), std::ios::binary);
  // Without a readable state file there is nothing to compare, and the result is empty, just as
  // for a match.
  if (!in) return {};
  std::string recorded;
  std::getline(in, recorded);
  if (recorded == finalState) return {};
  std::string message =
      PrintableText(recordingPath) + ": replay differs from the recording at its end";
  const auto want = JsonFieldReader(recorded).Read();
  const auto got = JsonFieldReader(finalState).Read();
  // The differing field is named only if both lines parse; otherwise the plain message stands.
  if (want && got) message += " (" + FirstFieldDifference(*want, *got) + ")";
  return message;
}

std::string WhatOutputWouldOverwrite(const std::string& outputPath,
                                     const std::string& recordingPath) {
  // Same device and file number: a link or another spelling counts too.
  const auto same = [&](const std::string& other) {
    std::error_code ec;
    // An output file that does not exist yet yields false here, so it counts as no overwrite.
    return std::filesystem::equivalent(outputPath, other, ec) && !ec;
  };
  if (same(recordingPath)) return "the recording";
  if (same(RecordedEndPath(recordingPath))) return "its final state";
  return {};
}

RecordingWholeness CheckRecordingWhole(const Scenario& scenario, bool replayAnyway) {
  RecordingWholeness w;
  const std::string name = PrintableText(scenario.name);
  if (scenario.recordingEnds) return w;
  // Only a recording with a begin mark promises an end mark. One with just a version gets a note
  // but is not marked as ending early, and a scenario with neither gets no note.
  if (scenario.recordingBegins) {
    w.endsEarly = !replayAnyway;
    w.note = name + ": the recording ends early (no end mark)" +
             (replayAnyway ? "; replayed as far as it goes" : "; --partial replays it anyway");
  } else if (scenario.hasVersion) {
    w.note = name + ": recorded without an end mark, so whether it is whole cannot be checked";
  }
  return w;
}
