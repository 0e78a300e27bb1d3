/*
 * Tests for the string helpers: upper-casing through the national table, trimming, word splitting,
 * DOS path splitting, extension formatting and a minimum of two longs. CP852 input is built from
 * UTF-8 literals so the Czech letters stay readable.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include "text/cp852.h"

namespace korvant {
namespace {

// value() throws when the text has no CP852 form, which fails the calling test.
std::string Cp852(std::string_view utf8) { return Utf8ToCp852(utf8).value(); }

TEST(UpperCaseTest, CzechLettersWithAndWithoutTableEntries) {
  // ň, ä, ĺ and ŕ have no entry in the national table and stay lower case.
  EXPECT_EQ(UpperCase(Cp852("příliš žluťoučký kůň")), Cp852("PŘÍLIŠ ŽLUŤOUČKÝ KŮň"));
  // Plain ASCII punctuation and digits are untouched, only a to z change.
  EXPECT_EQ(UpperCase(Cp852("äĺŕ ďěéóúűöőëôü")), Cp852("äĺŕ ĎĚÉÓÚŰÖŐËÔÜ"));
  EXPECT_EQ(UpperCase("az{}@[09"), "AZ{}@[09");
}

// Exactly 21 bytes at or above 0x80 change under UpCaseChar, so no byte outside the table's pairs
// is altered.
TEST(UpperCaseTest, EveryTablePairAndNothingElseAbove0x80) {
  int changed = 0;
  for (int c = 0x80; c < 0x100; ++c) {
    if (UpCaseChar(static_cast<char>(c)) != static_cast<char>(c)) ++changed;
  }
  EXPECT_EQ(changed, 21);
}

// TrimLeft and TrimRight strip the given character; Trim strips spaces only, so tabs stay.
TEST(TrimTest, Cases) {
  struct Case { std::string in, left, right, both; };
  for (const Case& c : std::vector<Case>{{"", "", "", ""},
                                         {"   ", "", "", ""},
                                         {"  a b  ", "a b  ", "  a b", "a b"},
                                         {"\ta\t", "\ta\t", "\ta\t", "\ta\t"}}) {
    EXPECT_EQ(TrimLeft(' ', c.in), c.left) << c.in;
    EXPECT_EQ(TrimRight(' ', c.in), c.right) << c.in;
    EXPECT_EQ(Trim(c.in), c.both) << c.in;
  }
  // Only leading zeros are stripped, the inner one stays.
  EXPECT_EQ(TrimLeft('0', "0070"), "70");
}

// The word runs to the first space and all following spaces are dropped from the rest; a leading
// space gives an empty word, and "junk" shows the word is always overwritten.
TEST(NextWordTest, Cases) {
  struct Case { std::string in, word, rest; };
  for (const Case& c : std::vector<Case>{{"AND  X", "AND", "X"},
                                         {"X", "X", ""},
                                         {"", "", ""},
                                         {" X", "", "X"},
                                         {"A B C", "A", "B C"},
                                         {"A   ", "A", ""}}) {
    std::string s = c.in, word = "junk";
    NextWord(s, word);
    EXPECT_EQ(word, c.word) << c.in;
    EXPECT_EQ(s, c.rest) << c.in;
  }
}

// The name is cut to 8 characters and the extension to 4, split at the first dot; a lone leading
// backslash yields an empty directory, and without a backslash "A:" stays in the name.
TEST(SplitPathTest, Cases) {
  struct Case { std::string path, dir, name, ext; };
  for (const Case& c : std::vector<Case>{
           {"C:\\SETUP\\DATA1.PAK", "C:\\SETUP", "DATA1", "PAK"},
           {"README", "", "README", ""},
           {"VERYLONGNAME.TEXT", "", "VERYLONG", "TEXT"},
           {"A.B.C", "", "A", "B.C"},
           {"\\X.PAK", "", "X", "PAK"},
           {"A:\\X.PAK", "A:", "X", "PAK"},
           {"A:X.PAK", "", "A:X", "PAK"},
           {"c:\\dir\\", "c:\\dir", "", ""},
           {"NAME.EXTENSION", "", "NAME", "EXTE"},
           {"", "", "", ""}}) {
    PathParts p = SplitPath(c.path);
    EXPECT_EQ(p.directory, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.extension, c.ext) << c.path;
  }
}

TEST(SplitPathTest, LongPathsAreCutBeforeSplitting) {
  std::string dir = "C:\\" + std::string(80, 'D');
  PathParts p = SplitPath(dir + "\\FILE.TXT");
  // Cut to 79 characters, the path has no backslash after the drive any more.
  EXPECT_EQ(p.directory, "C:");
  EXPECT_EQ(p.name, "DDDDDDDD");
  // Here the 73-character directory comes back as 67 characters.
  PathParts q = SplitPath("C:\\" + std::string(70, 'D') + "\\F.X");
  EXPECT_EQ(q.directory.size(), 67u);
}

// The dot is added only to a non-empty extension.
TEST(ExtWithDotTest, Cases) {
  EXPECT_EQ(ExtWithDot(""), "");
  EXPECT_EQ(ExtWithDot("PAK"), ".PAK");
}

TEST(MinLongTest, Cases) {
  EXPECT_EQ(MinLong(3, 5), 3);
  EXPECT_EQ(MinLong(5, -3), -3);
  // The lowest 32-bit value is handled without overflow.
  EXPECT_EQ(MinLong(-2147483647 - 1, 0), -2147483647 - 1);
}

}  // namespace
}  // namespace korvant
