// Golden runs: every tests/golden/*.scn is replayed through the headless
// driver and must give its .jsonl beside it line for line, and the same
// bytes twice in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/sim_json_fields.h"

namespace fs = std::filesystem;

namespace {
// Runs the built driver as a separate process and judges it only by its exit status and the text
// it writes. GoldenScenarios lists the scenario names, the instantiation makes one test of each,
// and RunDriver gives every run a scratch folder and returns what it left there. Lines are
// compared as text, and JSON is parsed only to name the frame and field that differ. The folder is
// fixed at build time, so the tests can start from any directory.
const fs::path kGoldenDir = fs::path(REVERISCAPE_SOURCE_DIR) / "tests" / "golden";

// Called while tests are being registered, so a folder that cannot be opened gives an empty list
// through the error code instead of an exception. Sorting is needed because directory order is
// unspecified.
std::vector<std::string> GoldenScenarios() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kGoldenDir, ec))
    if (entry.path().extension() == ".scn") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct DriverRun {
  // Holds what std::system returns, which is an encoded status and not always the plain exit code,
  // so the tests only compare it with zero.
  int status = -1;
  std::string out, err;
};

// Runs the built driver on a scenario in a scratch folder of its own.
DriverRun RunDriver(const fs::path& scenario, const std::string& tag) {
  const fs::path dir = fs::temp_directory_path() /
                       ("reveriscape-sim-" + std::to_string(::getpid()) + "-" + tag);
  fs::create_directories(dir);
  const fs::path out = dir / "out.jsonl", err = dir / "err.txt";
  // The driver starts inside the scratch folder, so stray relative files land there and are
  // removed with it. The quotes keep paths with spaces in one piece.
  const std::string command = "cd '" + dir.string() + "' && '" REVERISCAPE_SIM_BINARY "' '" +
                              scenario.string() + "' -o '" + out.string() + "' 2>'" +
                              err.string() + "'";
  DriverRun run;
  run.status = std::system(command.c_str());
  // Both files must be read before the folder is removed. One that was never created reads as
  // empty text.
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  fs::remove_all(dir);
  return run;
}

class SimGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(SimGolden, ReplaysItsExpectedOutputTwice) {
  const fs::path scenario = kGoldenDir / (GetParam() + ".scn");
  const fs::path expectedPath = kGoldenDir / (GetParam() + ".jsonl");
  ASSERT_TRUE(fs::exists(expectedPath))
      << expectedPath << " is missing: run tools/after_core/sim/record_golden.sh";

  const DriverRun first = RunDriver(scenario, GetParam() + "-1");
  ASSERT_EQ(first.status, 0) << first.err;
  const DriverRun second = RunDriver(scenario, GetParam() + "-2");
  ASSERT_EQ(second.status, 0) << second.err;
  // The runs are compared with each other first, so output that varies is reported as such and not
  // as a departure from the golden file.
  if (first.out != second.out) {
    const auto a = Lines(first.out), b = Lines(second.out);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    FAIL() << "two runs differ from output line " << i + 1;
  }

  const auto expected = Lines(ReadAll(expectedPath));
  const auto actual = Lines(first.out);
  // Stops at the shorter list. Missing or extra lines are caught by the size check at the end,
  // once all shared lines agree.
  for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    const auto e = JsonFieldReader(expected[i]).Read();
    const auto a = JsonFieldReader(actual[i]).Read();
    ASSERT_TRUE(e.has_value()) << expectedPath << ":" << i + 1 << " is not JSON";
    ASSERT_TRUE(a.has_value()) << "output line " << i + 1 << " is not JSON: " << actual[i];
    const std::string frame = a->count("frame") ? a->at("frame") : "?";
    // No differing field means only the layout of the text has changed, which still fails.
    const std::string diff = FirstFieldDifference(*e, *a);
    FAIL() << GetParam() << ": frame " << frame << " (line " << i + 1 << "): "
           << (diff.empty() ? "same fields, different text" : diff);
  }
  EXPECT_EQ(actual.size(), expected.size()) << "number of state lines";
}

// GoogleTest accepts only letters, digits and underscores here, so a-b becomes a_b. Names must
// stay distinct after this change.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Golden, SimGolden, ::testing::ValuesIn(GoldenScenarios()), TestName);
// Without this, an empty scenario list would itself be reported as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SimGolden);

TEST(SimDriver, ScenarioMistakeStopsWithLineAndNonZeroExit) {
  const fs::path scenario = fs::temp_directory_path() /
                            ("reveriscape-sim-bad-" + std::to_string(::getpid()) + ".scn");
  // The first three lines are valid, so the error must carry the number 4 and there must be no
  // output from the lines before it.
  std::ofstream(scenario) << "frames 2\nhold Up\nfocus lose\nhold Foo\n";
  const DriverRun run = RunDriver(scenario, "bad");
  fs::remove(scenario);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.err, scenario.string() + ":4: unknown key 'Foo'\n");
  EXPECT_EQ(run.out, "") << "nothing runs before the whole script has been read";
}

TEST(SimDriver, MissingScenarioNamesPathAndReason) {
  const DriverRun run = RunDriver("/nonexistent/golden.scn", "missing");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.err, "/nonexistent/golden.scn: No such file or directory\n");
}
}  // namespace
