#include "5_shell/scenario/json_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string DoubleText(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("null");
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
  text_ += '}';
  return std::move(text_);
}
