/*
 * Tests for reading CR-separated text: counting lines, fetching the n-th line, and measuring how
 * many screen cells a string takes.
 */
#include "text/text_buffer.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(LineCountTest, Cases) {
  EXPECT_EQ(LineCount(""), 1);
  EXPECT_EQ(LineCount("AB"), 1);
  EXPECT_EQ(LineCount("AB\r"), 2);  // the empty line after a final CR counts
  // An LF right after a CR belongs to the separator, so "\r\n\r\n" holds three lines.
  EXPECT_EQ(LineCount("\r\n\r\n"), 3);
}

TEST(GetTextLineTest, Cases) {
  struct Case { std::string buffer; int n; std::string line; };
  for (const Case& c : std::vector<Case>{
           {"AB\rCD", 1, "AB"},
           {"AB\rCD", 2, "CD"},
           {"AB\rCD", 7, "CD"},
           {"A\r\rB", 1, "A"},
           {"A\r\rB", 2, ""},
           {"A\r\rB", 3, "B"},
           {"\r\nXY", 1, ""},
           {"\r\nXY", 2, "XY"},
           {"A\r\nB\r\nC", 3, "C"},
           {"X", 1, "X"},
           {"", 1, ""},
           {"A\n\nB", 1, "A\n\nB"}}) {
    // A number past the last line returns the last line, and an LF without a CR does not separate
    // lines.
    EXPECT_EQ(GetTextLine(c.buffer, c.n), c.line) << c.n;
  }
}

TEST(GetTextLineTest, StartLimitAndLongLines) {
  std::string buffer = std::string(300, 'a') + "\rB";
  EXPECT_EQ(GetTextLine(buffer, 1).size(), 255u);
  EXPECT_EQ(GetTextLine(buffer, 2), "");  // begins after byte 255: never examined
  EXPECT_EQ(GetTextLine(buffer, 9), "");
  std::string near = std::string(253, 'a') + "\rBC";
  EXPECT_EQ(GetTextLine(near, 2), "BC");  // begins at offset 254
  std::string at = std::string(254, 'a') + "\rBC";
  EXPECT_EQ(GetTextLine(at, 2), "");      // begins at offset 255
}

// The listed attribute bytes take no cell, while "\x03" and "\x06" do; the result is capped at
// 255.
TEST(VisibleLengthTest, AttributeCodesTakeNoRoom) {
  EXPECT_EQ(VisibleLength("Stiskni\x11" "F1\x11"), 9);
  EXPECT_EQ(VisibleLength(std::string("\x01\x02\x04\x05\x11\x13\x17", 7)), 0);
  EXPECT_EQ(VisibleLength("\x03\x06" "ab"), 4);
  EXPECT_EQ(VisibleLength(std::string(400, 'x')), 255);
}

}  // namespace
}  // namespace korvant
