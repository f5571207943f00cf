/*
 * Builds a JSON object as text by appending to one string, and turns doubles into text that reads
 * back to the same value. The keyed writers go through Key, which lets Separator put a comma first
 * if one is due. Opening an object or array clears that shared flag and closing one sets it again,
 * so the first entry inside gets no comma and the next one outside does. Nesting is not checked:
 * the caller must pair each begin with its end.
 */
#include "5_shell/scenario/json_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string ShortestDoubleText(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
  // The fewest significant digits that read back as v.
  char sci[40];
  int digitsWanted = 1;
  // Seventeen significant digits are enough for any double, so the loop ends there without a test.
  // 0.01 stops at one digit, as "1e-02".
  for (; digitsWanted < 17; ++digitsWanted) {
    std::snprintf(sci, sizeof sci, "%.*e", digitsWanted - 1, v);
    if (std::strtod(sci, nullptr) == v) break;
  }
  std::snprintf(sci, sizeof sci, "%.*e", digitsWanted - 1, v);
  // sci is [-]d[.ddd]e(+|-)XX: its digits and exponent, then the fixed form.
  const std::string s = sci;
  const bool negative = s[0] == '-';
  const size_t e = s.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  const int exponent = std::atoi(s.c_str() + e + 1);
  const int n = static_cast<int>(digits.size());
  std::string fixed;
  // Three cases by where the point falls: 168 has digits "168" and exponent 2, so no zeros are
  // added; 2.5 splits after its first digit; 0.01 has exponent -2 and gets one zero between the
  // point and the 1.
  if (exponent >= n - 1) {
    fixed = digits + std::string(static_cast<size_t>(exponent - (n - 1)), '0');
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<size_t>(exponent + 1));
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  if (negative) fixed = "-" + fixed;
  // As std::to_chars: the shorter of the two, fixed when they tie.
  return fixed.size() <= s.size() ? fixed : s;
}

std::string DoubleText(double v) {
#if defined(__cpp_lib_to_chars)
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("null");
#else
  // A C++ library without floating-point to_chars (Emscripten's): the same text.
  return ShortestDoubleText(v);
#endif
}

std::string QuotedJson(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;  // UTF-8 passes through as it is
    }
  }
  out += '"';
  return out;
}

void JsonLine::Separator() {
  if (needComma_) text_ += ',';
  needComma_ = true;
}

void JsonLine::Key(std::string_view key) {
  Separator();
  text_ += QuotedJson(key);
  text_ += ':';
}

void JsonLine::Int(std::string_view key, int64_t v) {
  Key(key);
  text_ += std::to_string(v);
}

void JsonLine::Double(std::string_view key, double v) {
  Key(key);
  // Infinities have no JSON form either, and DoubleText could write them as bare words.
  text_ += std::isfinite(v) ? DoubleText(v) : "null";
}

void JsonLine::Bool(std::string_view key, bool v) {
  Key(key);
  text_ += v ? "true" : "false";
}

void JsonLine::String(std::string_view key, std::string_view v) {
  Key(key);
  text_ += QuotedJson(v);
}

void JsonLine::Null(std::string_view key) {
  Key(key);
  text_ += "null";
}

void JsonLine::BeginObject(std::string_view key) {
  Key(key);
  text_ += '{';
  needComma_ = false;
}

void JsonLine::EndObject() {
  text_ += '}';
  needComma_ = true;
}

void JsonLine::BeginArray(std::string_view key) {
  Key(key);
  text_ += '[';
  needComma_ = false;
}

void JsonLine::ArrayInt(int64_t v) {
  Separator();
  text_ += std::to_string(v);
}

void JsonLine::ArrayNull() {
  Separator();
  text_ += "null";
}

void JsonLine::EndArray() {
  text_ += ']';
  needComma_ = true;
}

std::string JsonLine::Finish() {
  // Closes the brace the constructor opened. The text is moved out, so this must be the last call.
  text_ += '}';
  return std::move(text_);
}
