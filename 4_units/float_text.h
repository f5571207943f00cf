#pragma once
// The text of a number as the coordinates menu item shows it: the general
// decimal form with at most 15 significant digits, no decimal point for a
// whole number ("168", "-92", "0.5").
#include <string>

std::string FloatText(double value);
