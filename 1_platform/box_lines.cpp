/*
 * Splits the text at newlines and sentence ends, then wraps each line greedily from its front.
 */
#include "1_platform/box_lines.h"

#include <vector>

namespace {
// The text's lines, a new one after each sentence's ". ".
std::vector<std::string> Sentences(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.emplace_back();
    } else if (text[i] == ' ' && i > 0 && text[i - 1] == '.') {
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}
}  // namespace

std::string BoxLines(const std::string& text, size_t width) {
  std::string out;
  for (std::string line : Sentences(text)) {
    while (line.size() > width) {
      // The space may sit at index width itself, so a piece can fill the width exactly: at width
      // 5, "ab cd ef" is cut at index 5 into "ab cd" and "ef".
      size_t cut = line.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = line.find(' ', 1);  // a long word stays whole
      if (cut == std::string::npos) break;
      out += line.substr(0, cut) + '\n';
      line.erase(0, cut + 1);
    }
    out += line + '\n';
  }
  // Sentences yields at least one line, so even an empty text leaves a newline here to remove.
  out.pop_back();
  return out;
}
