/*
 * Checks the selection matchers in three ways. WildMatch is checked against hand-picked cases,
 * against ReferenceMatch for every text and pattern of up to four characters over "AB*?", and for
 * speed on a pattern of a hundred stars. EntryMatches is checked on path entries, and HasWildcard
 * is checked beside it. MatchSelection is checked as it consumes a StringList, given the files in
 * the order a block meets them.
 */
#include "engine/selection.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

// The matching rules read literally: every position after a "*" is tried in turn.
bool ReferenceMatch(std::string_view text, std::string_view pattern) {
  // Only an empty text matches an empty pattern, so "X" ~ "" is false.
  if (pattern.empty()) return text.empty();
  const char p = pattern[0];
  // An empty text matches only a lone "*". A "?", a literal, or a star with a character after it
  // all need at least one character.
  if (text.empty()) return p == '*' && pattern.size() == 1;
  if (p == '?') return ReferenceMatch(text.substr(1), pattern.substr(1));
  if (p == '*') {
    // A trailing star takes whatever text is left.
    if (pattern.size() == 1) return true;
    // The character after a star is compared literally, even when it is "?" or "*". So "A?B" ~
    // "*?" fails: only position 1 holds '?', and "B" is then left against an empty pattern.
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text[k] == pattern[1] && ReferenceMatch(text.substr(k + 1), pattern.substr(2))) {
        return true;
      }
    }
    return false;
  }
  // Any other pattern character must equal the text's first byte exactly.
  return p == text[0] && ReferenceMatch(text.substr(1), pattern.substr(1));
}

// Every string of up to `length` characters over the alphabet.
std::vector<std::string> AllStrings(std::string_view alphabet, std::size_t length) {
  std::vector<std::string> all = {""};
  // start and end bound the strings of the previous length, and only those are extended. For
  // alphabet "AB" and length 2, "" gives "A" and "B", and those give "AA", "AB", "BA" and "BB",
  // which is 7 strings in all.
  for (std::size_t start = 0, n = 0; n < length; ++n) {
    std::size_t end = all.size();
    for (std::size_t i = start; i < end; ++i) {
      for (char c : alphabet) all.push_back(all[i] + c);
    }
    start = end;
  }
  return all;
}

TEST(WildMatchTest, Examples) {
  struct Case { std::string text, pattern; bool matches; };
  for (const Case& c : std::vector<Case>{
           {"AB", "A?", true},    {"A", "A?", false},   {"", "?", false},
           {"AB", "*B", true},    {"B", "*B", true},    {"BBB", "*B", true},
           {"ABC", "*B", false},  {"", "*", true},      {"NAME", "*", true},
           {"", "", true},        {"X", "", false},     {"A?B", "*?", false},
           {"A?", "*?", true},    {"AB", "**", false},  {"A*", "**", true},
           {"ABAB", "*B*B", true}, {"ABC", "A*", true}, {"AXXBXXC", "A*B*C", true},
       }) {
    EXPECT_EQ(WildMatch(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
  }
}

TEST(WildMatchTest, AgreesWithTheRulesOnEveryShortTextAndPattern) {
  // With four letters and length 4 this is 1+4+16+64+256 = 341 strings, so the loops compare 341 ×
  // 341 pairs.
  const std::vector<std::string> texts = AllStrings("AB*?", 4);
  const std::vector<std::string> patterns = AllStrings("AB*?", 4);
  for (const std::string& pattern : patterns) {
    for (const std::string& text : texts) {
      // ASSERT stops the test at the first disagreement, which keeps a wrong matcher from printing
      // thousands of failures.
      ASSERT_EQ(WildMatch(text, pattern), ReferenceMatch(text, pattern))
          << text << " ~ " << pattern;
    }
  }
}

TEST(WildMatchTest, ManyStarsOnALongTextStayFast) {
  // Trying every position of every star in turn would take longer than the universe exists.
  std::string pattern;
  for (int i = 0; i < 100; ++i) pattern += "*A";
  // The text holds no 'B', so the final "*B" can never match and every arrangement of the hundred
  // "*A" would otherwise be explored.
  EXPECT_FALSE(WildMatch(std::string(200, 'A') + "C", pattern + "*B"));
}

TEST(EntryMatchesTest, Examples) {
  struct Case { std::string name, entry; bool matches; };
  for (const Case& c : std::vector<Case>{
           {"README.TXT", "*.*", true},       {"SUB\\README.TXT", "*.*", false},
           {"NAME", "*.*", true},             {"data\\X.DBF", "DATA\\*.DBF", true},
           {"DATA\\X.DBT", "DATA\\*.DBF", false}, {"X.DBF", "DATA\\*.DBF", false},
           {"OTHER\\X.DBF", "DATA\\*.DBF", false}, {"AB.TXT", "A?.TXT", true},
           {"A.TXT", "A?.TXT", false},        {"AB.EXE", "*B.EXE", true},
           {"B.EXE", "*B.EXE", true},         {"BBB.EXE", "*B.EXE", true},
           {"ABC.EXE", "*B.EXE", false},      {"NAME", "*", true},
           {"NAME.EXT", "*", false},          {"README.TXT", "README", false},
           {"readme.txt", "README.TXT", false},  // names compare byte for byte
           {"VERYLONG.TXT", "VERYLONGNAME.TXT", true},
           {"VERYLONGER.TEXTS", "VERYLONG.TEXT", true},
           {"DATA\\X.TXT", "D*\\X.TXT", false},  // no wildcards in directories
           {"D*\\X.TXT", "d*\\X.TXT", true},
           {"A\\B\\C.TXT", "A\\B\\*.TXT", true}, {"A\\B\\C.TXT", "A\\*.TXT", false},
       }) {
    // As these cases expect, directory parts compare regardless of letter case, while names
    // compare byte for byte. A name or extension longer than the entry's is cut to the entry's
    // length.
    EXPECT_EQ(EntryMatches(c.name, c.entry), c.matches) << c.name << " ~ " << c.entry;
  }
  EXPECT_TRUE(HasWildcard("A?"));
  EXPECT_TRUE(HasWildcard("DATA\\*"));
  EXPECT_FALSE(HasWildcard("README.TXT"));
}

// An exact entry is removed from the selection once it matches, so a second file of that name is
// not selected. A wildcard entry stays, and a duplicate exact entry is consumed once per
// occurrence.
TEST(MatchSelectionTest, ExactEntriesAreUsedOnceWildcardsStay) {
  struct Case {
    std::vector<std::string> entries;
    std::vector<std::pair<std::string, bool>> files;  // in the order the block meets them
    std::vector<std::string> left;
  };
  for (const Case& c : std::vector<Case>{
           {{"README.TXT"}, {{"README.TXT", true}, {"README.TXT", false}, {"A.EXE", false}}, {}},
           {{"A.EXE", "*.TXT"},
            {{"A.TXT", true}, {"A.EXE", true}, {"B.TXT", true}, {"A.EXE", false}},
            {"*.TXT"}},
           {{"*.TXT", "README.TXT"}, {{"README.TXT", true}, {"README.TXT", true}},
            {"*.TXT", "README.TXT"}},  // the first matching entry decides
           {{"A.EXE", "A.EXE"}, {{"A.EXE", true}, {"A.EXE", true}, {"A.EXE", false}}, {}},
           {{}, {{"A.EXE", false}}, {}},
       }) {
    StringList selection(c.entries.begin(), c.entries.end());
    for (const auto& [file, selected] : c.files) {
      EXPECT_EQ(MatchSelection(file, selection), selected) << file;
    }
    // Checks which entries remain after every file has been offered.
    EXPECT_EQ(StringList(c.left.begin(), c.left.end()), selection);
  }
}

}  // namespace
}  // namespace korvant
