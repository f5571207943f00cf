#include "4_units/float_text.h"

#include <cstdio>

std::string FloatText(double value) {
  if (value == 0) return "0";  // no "-0" for a hero standing on the axis
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}
