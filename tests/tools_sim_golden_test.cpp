// Golden runs: every tests/golden/*.scn is replayed through the headless
// driver and must give its .jsonl beside it line for line, and the same
// bytes twice in a row.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "5_shell/scenario/json_fields.h"
#include "tests/support/read_all.h"

namespace fs = std::filesystem;

namespace {
const fs::path kGoldenDir = fs::path(REVERISCAPE_SOURCE_DIR) / "tests" / "golden";

std::vector<std::string> GoldenScenarios() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kGoldenDir, ec))
    if (entry.path().extension() == ".scn") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct DriverRun {
  int status = -1;
  std::string out, err;
};

// Runs the built driver on a scenario in a scratch folder of its own.
DriverRun RunDriver(const fs::path& scenario, const std::string& tag) {
  const fs::path dir =
      fs::temp_directory_path() / ("reveriscape-sim-" + std::to_string(::getpid()) + "-" + tag);
  fs::create_directories(dir);
  const fs::path out = dir / "out.jsonl", err = dir / "err.txt";
  const std::string command = "cd '" + dir.string() + "' && '" REVERISCAPE_SIM_BINARY "' '" +
                              scenario.string() + "' -o '" + out.string() + "' 2>'" + err.string() +
                              "'";
  DriverRun run;
  run.status = std::system(command.c_str());
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  fs::remove_all(dir);
  return run;
}

// One scenario: two runs byte for byte alike, then line for line against
// its expected output. Returns the first problem, or nothing.
std::string CheckGoldenRun(const std::string& name) {
  const fs::path scenario = kGoldenDir / (name + ".scn");
  const fs::path expectedPath = kGoldenDir / (name + ".jsonl");
  if (!fs::exists(expectedPath))
    return expectedPath.string() + " is missing: run tools/sim/record_golden.sh";

  // The two runs are separate processes, so they may as well run side by side.
  auto secondRun = std::async(std::launch::async, RunDriver, scenario, name + "-2");
  const DriverRun first = RunDriver(scenario, name + "-1");
  const DriverRun second = secondRun.get();
  if (first.status != 0) return "the driver failed: " + first.err;
  if (second.status != 0) return "the driver failed on the second run: " + second.err;
  if (first.out != second.out) {
    const auto a = Lines(first.out), b = Lines(second.out);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "two runs differ from output line " + std::to_string(i + 1);
  }

  const auto expected = Lines(ReadAll(expectedPath));
  const auto actual = Lines(first.out);
  for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    const auto e = JsonFieldReader(expected[i]).Read();
    const auto a = JsonFieldReader(actual[i]).Read();
    const std::string where = " (line " + std::to_string(i + 1) + ")";
    if (!e) return expectedPath.string() + where + " is not JSON";
    if (!a) return "output" + where + " is not JSON: " + actual[i];
    std::string frame = "?";
    for (const auto& [key, value] : *a)
      if (key == "frame") frame = value;
    const std::string diff = FirstFieldDifference(*e, *a);
    return "frame " + frame + where + ": " + (diff.empty() ? "same fields, other text" : diff);
  }
  if (actual.size() != expected.size())
    return std::to_string(actual.size()) + " state lines, expected " +
           std::to_string(expected.size());
  return {};
}
}  // namespace

// Found by globbing at run time, so a new scenario needs no code and no
// rebuild: drop NAME.scn into tests/golden and record its NAME.jsonl.
TEST(SimGolden, EveryScenarioReplaysItsExpectedOutputTwice) {
  const std::vector<std::string> names = GoldenScenarios();
  ASSERT_FALSE(names.empty()) << "no scenarios in " << kGoldenDir;
  std::vector<std::future<std::string>> problems;
  for (const std::string& name : names)
    problems.push_back(std::async(std::launch::async, CheckGoldenRun, name));
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string problem = problems[i].get();
    EXPECT_TRUE(problem.empty()) << names[i] << ".scn: " << problem;
  }
}

namespace {
TEST(SimDriver, ScenarioMistakeStopsWithLineAndNonZeroExit) {
  const fs::path scenario =
      fs::temp_directory_path() / ("reveriscape-sim-bad-" + std::to_string(::getpid()) + ".scn");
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
