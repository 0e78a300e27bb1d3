/*
 * Tests the checksum-list format, in which each line holds 64 hex digits, a separator and a bare
 * file name. FormatChecksumFile writes the list and ParseChecksumFile reads it back. Reading
 * accepts variants of the same format, but it refuses each bad line on its own, reports it by line
 * number and keeps the other lines. FindChecksum looks up names exactly, and IsPlainFileName
 * decides which names count as a file in this directory.
 */
#include "integrity/checksum_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace korvant {
namespace {

const std::string kHex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(ChecksumFileTest, ReadsWhatItWritesAndWhatSha256sumWrites) {
  Sha256Digest digest = *ParseHexDigest(kHex);
  std::vector<ChecksumEntry> entries = {{"SETUP1.PAK", digest}, {"SETUP 2.PAK", digest}};
  std::string text = FormatChecksumFile(entries);
  EXPECT_EQ(text, kHex + "  SETUP1.PAK\n" + kHex + "  SETUP 2.PAK\n");

  // Binary mode, upper-case digits, CRLF line ends, blank lines and no final line end.
  std::string upper = kHex;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  // Five text lines give four entries: the two formatted lines, a blank CRLF line that is skipped,
  // an upper-case binary-mode line with "*" before the name, and a last line with no line end.
  ChecksumList list = ParseChecksumFile(text + "\r\n" + upper + " *SETUP.CTX\r\n\n" + kHex + "  x");
  EXPECT_TRUE(list.problems.empty());
  ASSERT_EQ(list.entries.size(), 4u);
  EXPECT_EQ(list.entries[1].name, "SETUP 2.PAK");
  EXPECT_EQ(list.entries[2].name, "SETUP.CTX");
  EXPECT_EQ(list.entries[2].digest, digest);
  EXPECT_NE(FindChecksum(list, "x"), nullptr);
  // Lookup matches the name with case, so a lower-case spelling finds nothing.
  EXPECT_EQ(FindChecksum(list, "setup1.pak"), nullptr);
}

// The 321-byte limit fits 64 digits, two separator bytes and a 255-byte name, so the 256-byte name
// makes a line of 322.
TEST(ChecksumFileTest, RefusesEachBadLineByNumberAndKeepsTheGoodOnes) {
  struct Case {
    std::string line, problem;
  } cases[] = {
      {"junk", "no SHA-256 checksum of 64 hex digits"},
      {kHex.substr(0, 63) + "g  A.PAK", "no SHA-256 checksum of 64 hex digits"},
      {kHex.substr(2) + "  A.PAK", "no SHA-256 checksum of 64 hex digits"},
      {kHex, "no file name after the checksum"},
      {kHex + "  ", "no file name after the checksum"},
      {kHex + " A.PAK", "no file name after the checksum"},
      {kHex + "\tA.PAK", "no file name after the checksum"},
      {kHex + "  ..", "a name that is not a file in this directory"},
      {kHex + "  .", "a name that is not a file in this directory"},
      {kHex + "  ../SETUP1.PAK", "a name that is not a file in this directory"},
      {kHex + "  /etc/passwd", "a name that is not a file in this directory"},
      {kHex + "  SUB/A.PAK", "a name that is not a file in this directory"},
      {kHex + "  ..\\A.PAK", "a name that is not a file in this directory"},
      {kHex + "  C:A.PAK", "a name that is not a file in this directory"},
      {kHex + "  A\x1b[2J.PAK", "a name that is not a file in this directory"},
      {"\\" + kHex + "  A\\nB", "an escaped name (a backslash or line break in it)"},
      {kHex + "  SETUP1.PAK", "a file named a second time"},
      {kHex + "  " + std::string(256, 'A'), "longer than 321 bytes"},
      {std::string(10 << 20, 'f'), "longer than 321 bytes"},
  };
  for (const Case& c : cases) {
    ChecksumList list = ParseChecksumFile(kHex + "  SETUP1.PAK\n" + c.line + "\n" + kHex + "  SETUP2.PAK\n");
    ASSERT_EQ(list.problems.size(), 1u) << c.line.substr(0, 80);
    EXPECT_EQ(list.problems[0], "line 2: " + c.problem) << c.line.substr(0, 80);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[1].name, "SETUP2.PAK");
  }
}

TEST(ChecksumFileTest, PlainNamesOnly) {
  for (const char* name : {"SETUP1.PAK", "readme", "a b", "...", "..a", "x.SHA256.minisig"}) {
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  }
  // Among dotted names only "." and ".." themselves are refused. A drive prefix, either kind of
  // slash and control bytes are refused too.
  for (const char* name : {"", ".", "..", "a/b", "/a", "a\\b", "A:", "a\nb", "a\x7f"}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
}

}  // namespace
}  // namespace korvant
