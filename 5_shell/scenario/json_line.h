#pragma once
// One JSON object on one line, written field by field. Numbers print
// exactly: integers as integers, doubles in their shortest form that reads
// back to the same value; a value with no JSON form (NaN) prints null.
#include <cstdint>
#include <string>
#include <string_view>

class JsonLine {
 public:
  JsonLine() : text_("{") {}

  void Int(std::string_view key, int64_t v);
  void Double(std::string_view key, double v);
  void Bool(std::string_view key, bool v);
  void String(std::string_view key, std::string_view v);
  void Null(std::string_view key);

  void BeginObject(std::string_view key);
  void EndObject();
  void BeginArray(std::string_view key);
  void ArrayInt(int64_t v);
  void ArrayNull();
  void EndArray();

  // The finished line, without the newline.
  std::string Finish();

 private:
  void Key(std::string_view key);
  void Separator();
  std::string text_;
  bool needComma_ = false;
};

// Shortest round-trip text of a double ("168", "0.01", "-2.5e-07").
std::string DoubleText(double v);
// The same text made with printf and strtod, for a C++ library without a
// floating-point std::to_chars; DoubleText uses it there.
std::string ShortestDoubleText(double v);
// JSON string literal with its quotes.
std::string QuotedJson(std::string_view s);
