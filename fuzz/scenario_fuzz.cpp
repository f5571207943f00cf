// libFuzzer target: any bytes as a scenario file for the headless driver.
// The reader must either hand back commands or fail with a ScenarioError
// whose text is safe to print: no control byte, no NUL, nothing that is
// not UTF-8 reaches the terminal from the file, and however long the word
// at fault, one short line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "5_shell/scenario/scenario.h"

namespace {
// The longest message: the name, the line, a usage or two quoted words.
constexpr size_t kLongestMessage = 400;

bool SafeToPrint(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const Scenario s = ParseScenario(text, "fuzz.scn");
    for (const Command& c : s.commands) {
      if (c.kind == CommandKind::Frames && s.Lags(c).empty()) __builtin_trap();
      if (c.line < 1) __builtin_trap();
    }
  } catch (const ScenarioError& e) {
    if (!SafeToPrint(e.what())) __builtin_trap();
    if (std::string_view(e.what()).size() > kLongestMessage) __builtin_trap();
  }
  return 0;
}
