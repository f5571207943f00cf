/*
 * Checks a replay's final state against the first line of the file stored beside the recording. An
 * empty result means a match or that the file could not be opened.
 */
#include "shell/scenario/recorded_end.h"

#include <fstream>

std::string RecordedEndPath(const std::string& recordingPath) { return recordingPath + ".state"; }

std::string CheckRecordedEnd(const std::string& recordingPath, const std::string& finalState) {
  std::ifstream in(RecordedEndPath(recordingPath), std::ios::binary);
  if (!in) return {};
  std::string recorded;
  std::getline(in, recorded);
  if (recorded == finalState) return {};
  return recordingPath + ": replay differs from the recording at its end";
}
