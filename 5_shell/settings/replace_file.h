#pragma once
// Writing a file so that a crash or a full disk never leaves half of it.
#include <string>

// Writes `bytes` to a new file beside `path`, makes sure they are on the
// disk, then puts it in place of `path` in one step. On any failure `path`
// is as it was and nothing is left beside it. Empty, or why not.
std::string ReplaceFileContents(const std::string& path, const std::string& bytes);
