// Messages laid out for the message box: a sentence to a line, long lines
// broken between words.
#include <gtest/gtest.h>

#include "1_platform/box_lines.h"

// Runs each text through BoxLines and compares the whole result, so a space left behind at a break
// fails just as a misplaced break does.
TEST(BoxLines, SentencesTakeALineEachAndLongLinesBreakBetweenWords) {
  struct Case {
    const char* what;
    std::string text, lines;
    // Rows that leave this out get 90, longer than their texts, so width breaks none of them; at
    // 10, "aaaa bbbb" (9) fits but adding " cccc" (14) does not.
    size_t width = 90;
  };
  const Case cases[] = {
      {"short", "No sound.", "No sound."},
      {"two sentences", "Cannot open file \"/a/b.dxg\". No such file or directory",
       "Cannot open file \"/a/b.dxg\".\nNo such file or directory"},
      {"a dot not ending a sentence", "version 1.2 of v.dxg", "version 1.2 of v.dxg"},
      {"its own lines kept", "one:\ntwo", "one:\ntwo"},
      {"long line", "aaaa bbbb cccc dddd eeee", "aaaa bbbb\ncccc dddd\neeee", 10},
      {"a word longer than a line", "aaaaaaaaaaaaaa bb", "aaaaaaaaaaaaaa\nbb", 10},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxLines(c.text, c.width), c.lines) << c.what;
}
