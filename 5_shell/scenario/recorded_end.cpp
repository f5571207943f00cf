#include "5_shell/scenario/recorded_end.h"

#include <fstream>

#include "5_shell/scenario/json_fields.h"

std::string RecordedEndPath(const std::string& recordingPath) { return recordingPath + ".state"; }

std::string CheckRecordedEnd(const std::string& recordingPath, const std::string& finalState) {
  std::ifstream in(RecordedEndPath(recordingPath), std::ios::binary);
  if (!in) return {};
  std::string recorded;
  std::getline(in, recorded);
  if (recorded == finalState) return {};
  std::string message = recordingPath + ": replay differs from the recording at its end";
  const auto want = JsonFieldReader(recorded).Read();
  const auto got = JsonFieldReader(finalState).Read();
  if (want && got) message += " (" + FirstFieldDifference(*want, *got) + ")";
  return message;
}
