/*
 * Tests the message catalogue in three layers. ParseCatalogLine turns one text line into a
 * numbered entry by fixed column rules. ReadMessageCatalog applies those rules line by line,
 * reading from a callback or an open file. LoadMessageCatalog finds KORVANT.MSG in a program
 * directory. CatalogueFileTest maps drive C: over a temporary directory, so files written there
 * are read through DosServices. The tests cover number ranges and order, comment removal, line
 * ends, the caps of 255 entries and 251 text bytes, and a missing or unreadable file, which leaves
 * the catalogue not loaded.
 */
#include "startup/message_catalog.h"

#include <gtest/gtest.h>

#include "dos/host_files.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

// A drive C: over a fresh temporary directory.
class CatalogueFileTest : public ::testing::Test {
 protected:
  void SetUp() override { drives_.Map('C', temp_.path()); }

  void WriteCatalogue(const std::string& bytes) { temp_.Write("KORVANT.MSG", bytes); }
  // Each load builds a fresh DosServices over the same drive map and looks for KORVANT.MSG under
  // C:.
  MessageCatalog Load() {
    DosServices dos(drives_);
    return LoadMessageCatalog(dos, "C:");
  }

  testing::TempDir temp_;
  DriveMap drives_;
};

TEST(CatalogueLineTest, ColumnRules) {
  // last is the number of the entry accepted before; a line counts only if its number is from 1 to
  // 255 and above last.
  struct Case { std::string line; uint8_t last; std::optional<std::string> text; int number; };
  // The number fills columns 1 to 3 as digits, and leading zeros or blanks are allowed. Column 4
  // is skipped, and the text starts at column 5. A {...} remark is cut before the columns are
  // read, so 01{2 Text leaves only 01 and is rejected. A lone } is plain text.
  for (const Case& c : std::vector<Case>{
           {"  7 Text", 0, "Text", 7},
           {"007 Text", 0, "Text", 7},
           {" 07 Text", 0, "Text", 7},
           {"7 Text", 0, std::nullopt, 0},          // columns 1 to 3 are "7 T"
           {"012 Text {a remark}", 0, "Text", 12},  // comment and the blanks before it go
           {"012   Text  ", 0, "  Text", 12},       // leading blanks of the text stay
           {"012XText", 0, "Text", 12},             // column 4 is ignored whatever it holds
           {"075", 0, "", 75},
           {"075 ", 0, "", 75},
           {"0750", 0, "", 75},
           {"75", 0, std::nullopt, 0},
           {"012{x", 0, "", 12},
           {"01{2 Text", 0, std::nullopt, 0},  // two bytes left after the comment
           {"255 Last", 254, "Last", 255},
           {"256 Over", 0, std::nullopt, 0},
           {"999 Over", 0, std::nullopt, 0},
           {"000 Zero", 0, std::nullopt, 0},
           {"010 Same", 10, std::nullopt, 0},
           {"005 Back", 10, std::nullopt, 0},
           {"+12 Sign", 0, std::nullopt, 0},
           {"    Text", 0, std::nullopt, 0},
           {"1 2 Text", 0, std::nullopt, 0},
           {"012 } stays", 0, "} stays", 12},
       }) {
    std::optional<CatalogEntry> entry = ParseCatalogLine(c.line, c.last);
    ASSERT_EQ(entry.has_value(), c.text.has_value()) << c.line;
    if (!entry) continue;
    EXPECT_EQ(entry->number, c.number) << c.line;
    EXPECT_EQ(entry->text, *c.text) << c.line;
  }
}

TEST(CatalogueLineTest, LongLinesKeepTheirFirst255Bytes) {
  // 4 bytes of number and separator plus 251 bytes of text make up the 255 that are kept.
  std::optional<CatalogEntry> entry = ParseCatalogLine("001 " + std::string(10000, 'x'), 0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->text, std::string(251, 'x'));
}

TEST(CatalogueReadTest, OrderRulesAndAnInputOutputErrorAtTheEnd) {
  // 005 B and the second 010 are dropped because they are not above 10, while 011 D is; the header
  // comment and the empty line add nothing.
  const std::vector<std::string> lines = {"{ header", "", "010 A", "005 B", "010 C", "011 D"};
  for (bool fail_at_end : {false, true}) {
    std::size_t next = 0;
    MessageCatalog catalog = ReadMessageCatalog([&](std::string& line) {
      // After the last line the reader reports either a clean end or an error; an error discards
      // everything read before it.
      if (next == lines.size()) return fail_at_end ? TextLineReader::kError : TextLineReader::kEnd;
      line = lines[next++];
      return TextLineReader::kLine;
    });
    Messages messages;
    messages.catalog = catalog;
    if (fail_at_end) {
      EXPECT_FALSE(catalog.loaded);
      EXPECT_EQ(messages.LookupMessage(10), kMessageNotFound);
    } else {
      ASSERT_TRUE(catalog.loaded);
      EXPECT_EQ(messages.LookupMessage(10), "A");
      EXPECT_EQ(messages.LookupMessage(5), kMessageNotFound);
      EXPECT_EQ(messages.LookupMessage(11), "D");
    }
  }
}

TEST_F(CatalogueFileTest, LineEndsAndAFinalLineWithoutEnd) {
  // CRLF, LF and a lone CR all end lines, and the final line counts without any ending;
  // comment-only and empty lines are skipped, leaving 4 entries.
  WriteCatalogue("001 One\r\n{ comment only }\r\n\r\n002 Two\n003 Three\r004 Four");
  MessageCatalog catalog = Load();
  ASSERT_TRUE(catalog.loaded);
  ASSERT_EQ(catalog.entries.size(), 4u);
  EXPECT_EQ(catalog.entries[1].text, "Two");
  EXPECT_EQ(catalog.entries[3].text, "Four");
}

TEST_F(CatalogueFileTest, OnlyCommentsGiveALoadedEmptyCatalogue) {
  // A line of blanks is skipped like a comment line, and the catalogue still counts as loaded.
  WriteCatalogue("{ nothing here }\r\n\r\n   \r\n");
  MessageCatalog catalog = Load();
  EXPECT_TRUE(catalog.loaded);
  EXPECT_TRUE(catalog.entries.empty());
}

TEST_F(CatalogueFileTest, WithoutProgramDirectoryTheCurrentDirectoryIsUsed) {
  WriteCatalogue("001 One\r\n");
  DosServices dos(drives_);
  // With an empty program directory, the file is looked for in the current directory of C:.
  EXPECT_EQ(LoadMessageCatalog(dos, "").entries.size(), 1u);
}

TEST_F(CatalogueFileTest, MissingOrUnreadableFileIsNotLoaded) {
  EXPECT_FALSE(Load().loaded);
  // A file that is there but cannot be read (opened for appending only).
  WriteCatalogue("001 One\r\n");
  int error = 0;
  // Opened for appending only, the file exists but cannot be read, and ReadMessageCatalog reports
  // it as not loaded instead of throwing.
  DosFile unreadable(OpenHostAppend(temp_.path() / "KORVANT.MSG", error), "C:\\KORVANT.MSG");
  ASSERT_TRUE(unreadable.is_open()) << error;
  EXPECT_FALSE(ReadMessageCatalog(unreadable).loaded);
}

TEST_F(CatalogueFileTest, BadInputKeepsTheRules) {
  std::string binary;
  // Pseudo-random bytes; for these, only the caps are checked, not an entry count.
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>((i * 7919) % 251);
  struct Case { const char* what; std::string bytes; std::optional<std::size_t> entries; };
  for (const Case& c : std::vector<Case>{
           {"no line ends", std::string(300000, '7'), 0},
           {"10000-byte lines", "001 " + std::string(10000, 'a') + "\r\n002 " +
                                    std::string(10000, 'b') + "\r\n", 2},
           {"binary", binary, std::nullopt},
           {"overflowing numbers", "99999999999999999999 x\r\n-2147483649 y\r\n003 ok\r\n", 1},
       }) {
    WriteCatalogue(c.bytes);
    MessageCatalog catalog = Load();
    EXPECT_TRUE(catalog.loaded) << c.what;
    EXPECT_LE(catalog.entries.size(), 255u) << c.what;
    if (c.entries) {
      EXPECT_EQ(catalog.entries.size(), *c.entries) << c.what;
    }
    for (const CatalogEntry& entry : catalog.entries) EXPECT_LE(entry.text.size(), 251u);
  }
}

}  // namespace
}  // namespace korvant
