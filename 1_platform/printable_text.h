#pragma once
// Text from a file made safe to print in a message: a byte that a terminal
// would act on or cannot show (a control code, an escape, a NUL, a byte
// that is not UTF-8) is written as \xNN. Letters of any script stay.
#include <string>
#include <string_view>

std::string PrintableText(std::string_view text);
