/*
 * Tests the NamedEntry helpers. FindEntry looks up a name without regard to case among the first
 * limit entries. ResolveDirReference expands a leading {NAME} to that entry's directory.
 * RecordBlock appends a name, directory and outcome to a BlockLog. Log builds a BlockLog of
 * successful blocks, and the helpers are also run on a list of a type derived from NamedEntry.
 */
#include "package/named_entry.h"

#include <gtest/gtest.h>

#include "text/cp852.h"

namespace korvant {
namespace {

// Each block is recorded as succeeded, so every entry's value is 1.
BlockLog Log(std::initializer_list<std::pair<const char*, const char*>> blocks) {
  BlockLog log;
  for (const auto& [name, dir] : blocks) RecordBlock(log, name, dir, true);
  return log;
}

TEST(FindEntryTest, FirstMatchWithoutCaseAmongTheFirstEntries) {
  // Base and BASE differ only in case; the earlier one, index 0, is the one found.
  BlockLog log = Log({{"Base", "C:\\ONE"}, {"DOC", "C:\\DOC"}, {"BASE", "C:\\TWO"}});
  struct Case { std::string name; std::size_t limit; std::optional<std::size_t> found; };
  // limit counts entries from the start: DOC sits at index 1, so limit 2 finds it and limit 1 does
  // not. An empty name never matches.
  for (const Case& c : std::vector<Case>{{"base", 3, 0},
                                         {"BASE", 100, 0},
                                         {"doc", 2, 1},
                                         {"doc", 1, std::nullopt},
                                         {"DOC", 0, std::nullopt},
                                         {"DEMO", 3, std::nullopt},
                                         {"", 3, std::nullopt}}) {
    EXPECT_EQ(FindEntry(c.name, log, c.limit), c.found) << c.name << " " << c.limit;
  }
  BlockLog czech = Log({{Utf8ToCp852("Účty").value().c_str(), "C:\\U"}});
  // Case folding also covers code page 852 letters such as Č.
  EXPECT_EQ(FindEntry(Utf8ToCp852("ÚČTY").value(), czech, 1), 0u);
}

TEST(FindEntryTest, WorksOnListsOfDerivedEntries) {
  struct Extended : NamedEntry {
    using NamedEntry::NamedEntry;
    int volume = 0;
  };
  std::vector<Extended> list;
  // emplace_back passes name and value to NamedEntry's constructor; volume 7 shows the found entry
  // is the derived one.
  list.emplace_back("A", 1);
  list.emplace_back("B", 0);
  list.back().dir = "C:\\B";
  list.back().volume = 7;
  std::optional<std::size_t> found = FindEntry("b", list, list.size());
  ASSERT_EQ(found, 1u);
  EXPECT_EQ(list[*found].volume, 7);
  // The reference is matched without case, so {b} picks up C:\B.
  EXPECT_EQ(ResolveDirReference("{b}\\X", list, list.size()), "C:\\B\\X");
}

TEST(ResolveDirReferenceTest, Cases) {
  BlockLog log = Log({{"BASE", "C:\\APP"}, {"LONG", ("C:\\" + std::string(64, 'L')).c_str()}});
  struct Case { std::string text; std::size_t limit; std::string result; };
  for (const Case& c : std::vector<Case>{
           {"{BASE}\\DATA", 2, "C:\\APP\\DATA"},
           {"{ base }\\DATA", 2, "C:\\APP\\DATA"},
           {"{BASE}", 2, "C:\\APP"},
           {"{BASE}\\DATA", 0, "{BASE}\\DATA"},  // only earlier entries count
           {"{OTHER}\\DATA", 2, "{OTHER}\\DATA"},
           {"{BASE\\DATA", 2, "{BASE\\DATA"},  // no closing brace
           {"C:\\{BASE}", 2, "C:\\{BASE}"},
           {"{LONG}\\" + std::string(20, 'S'), 2, "C:\\" + std::string(64, 'L') + "\\" +
                                                   std::string(11, 'S')},
           {"{OTHER}" + std::string(100, 'x'), 2, "{OTHER}" + std::string(72, 'x')},
       }) {
    EXPECT_EQ(ResolveDirReference(c.text, log, c.limit), c.result) << c.text;
  }
}

TEST(RecordBlockTest, AppendsNameDirectoryAndOutcome) {
  BlockLog log;
  RecordBlock(log, "BASE", "C:\\APP", true);
  // An 80-byte directory is cut to 67, a failed block gets value -1, and no item list is attached.
  RecordBlock(log, "DOC", std::string(80, 'D'), false);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].name, "BASE");
  EXPECT_EQ(log[0].dir, "C:\\APP");
  EXPECT_EQ(log[0].value, 1);
  EXPECT_EQ(log[1].value, -1);
  EXPECT_EQ(log[1].dir.size(), 67u);
  EXPECT_FALSE(log[1].items);
}

}  // namespace
}  // namespace korvant
