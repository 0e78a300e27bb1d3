/*
 * Checks the rules that decide whether a block is installed and offered. EvalCondition reads a
 * condition as block names joined by AND, OR and NOT and looks each name up in a block log built
 * by RecordBlock, searching only its first `limit` entries. BlockApplies combines the previous
 * block's state, the two flag bytes, the condition and the platform kind, while BlockVisible and
 * IsAlwaysWithPredecessor judge the flags alone. Each test runs a table of cases and prints the
 * inputs of any case that fails.
 */
#include "engine/condition.h"

#include <functional>

#include <gtest/gtest.h>

namespace korvant {
namespace {

// A block log of BASE, DOC and DEMO, each installed or not.
BlockLog Log(bool base, bool doc, bool demo) {
  // Entries come in the order BASE, DOC, DEMO, matching bits 1, 2 and 4 of the outcome below.
  BlockLog log;
  RecordBlock(log, "BASE", "C:\\BASE", base);
  RecordBlock(log, "DOC", "C:\\DOC", doc);
  RecordBlock(log, "DEMO", "C:\\DEMO", demo);
  return log;
}

TEST(EvalConditionTest, GroupingNegationAndEndingWordsOverEveryOutcome) {
  struct Case { std::string expression; std::function<bool(bool, bool, bool)> expected; };
  // As the expected results show: names ignore case and spacing, an operator takes the whole rest
  // as its right side (BASE AND DOC OR DEMO is b && (d || m)), evaluation stops at a second name
  // without an operator or at an unrecognised word such as XOR, a trailing AND gives false, a
  // trailing OR keeps the left side, and a NOT with nothing after it counts as true.
  for (const Case& c : std::vector<Case>{
           {"BASE", [](bool b, bool, bool) { return b; }},
           {"base", [](bool b, bool, bool) { return b; }},
           {"NOT BASE", [](bool b, bool, bool) { return !b; }},
           {"BASE OR DOC AND DEMO", [](bool b, bool d, bool m) { return b || (d && m); }},
           {"BASE AND DOC OR DEMO", [](bool b, bool d, bool m) { return b && (d || m); }},
           {"NOT BASE AND DOC", [](bool b, bool d, bool) { return !b && d; }},
           {"not base or not doc", [](bool b, bool d, bool) { return !b || !d; }},
           {"BASE DOC OR DEMO", [](bool b, bool, bool) { return b; }},
           {"BASE OR DOC XOR DEMO", [](bool b, bool d, bool) { return b || d; }},
           {"   BASE    OR   DEMO   ", [](bool b, bool, bool m) { return b || m; }},
           {"BASE AND", [](bool, bool, bool) { return false; }},
           {"BASE OR", [](bool b, bool, bool) { return b; }},
           {"NOT", [](bool, bool, bool) { return true; }},
           {"DEMO AND NOT", [](bool, bool, bool m) { return m; }},
       }) {
    // All eight install patterns of the three blocks; outcome 5, for example, means BASE and DEMO
    // installed and DOC not.
    for (int outcome = 0; outcome < 8; ++outcome) {
      bool base = outcome & 1, doc = outcome & 2, demo = outcome & 4;
      BlockLog log = Log(base, doc, demo);
      // Passing log.size() as the limit lets every entry count.
      EXPECT_EQ(EvalCondition(c.expression, log, log.size()), c.expected(base, doc, demo))
          << c.expression << " with BASE " << base << " DOC " << doc << " DEMO " << demo;
    }
  }
}

TEST(EvalConditionTest, WhichEntriesCount) {
  BlockLog log;
  RecordBlock(log, "BASE", "C:\\A", false);
  RecordBlock(log, "BASE", "C:\\B", true);  // a later entry of the same name is not looked at
  RecordBlock(log, "DOC", "C:\\D", true);
  // Only the first BASE entry, which is not installed, decides.
  EXPECT_FALSE(EvalCondition("BASE", log, 3));
  EXPECT_TRUE(EvalCondition("NOT BASE", log, 3));
  EXPECT_TRUE(EvalCondition("NOT DEMO", log, 3));  // never processed
  EXPECT_TRUE(EvalCondition("DOC", log, 3));
  EXPECT_FALSE(EvalCondition("DOC", log, 2));  // only the first `limit` entries count
  EXPECT_TRUE(EvalCondition("DOC", log, 1000));
}

TEST(EvalConditionTest, LongLogsAreSearchedWhole) {
  BlockLog log;
  // 300 entries B0 to B299, more than 255 in one log, with only B280 installed.
  for (int i = 0; i < 300; ++i) RecordBlock(log, 'B' + std::to_string(i), "C:\\X", i == 280);
  EXPECT_TRUE(EvalCondition("B280", log, log.size()));
  // A limit of 280 covers indices 0 to 279, so B280 is out of reach.
  EXPECT_FALSE(EvalCondition("B280", log, 280));
}

TEST(BlockAppliesTest, FirstRuleThatFiresDecides) {
  BlockLog log = Log(true, false, false);
  struct Case {
    uint8_t previous, flags, flags2;
    std::string condition;
    uint8_t platform_kind;
    uint8_t applies;  // 0 applies, 1 not
  };
  // Rows read: a 0x20 block follows a skipped predecessor (state 1) but applies after states 0 and
  // 2; 0x30 ignores the predecessor and uses its condition; flags2 0x04 applies only for platform
  // kinds 1 and 2, 0x08 only for kind 0; 0xCF and 0xF3 carry every other bit and change nothing.
  for (const Case& c : std::vector<Case>{
           {0, 0x00, 0x00, "", 0, 0},
           {1, 0x00, 0x00, "", 0, 0},
           {1, 0x20, 0x00, "", 0, 1},  // continuation of a skipped block
           {2, 0x20, 0x00, "", 0, 0},
           {0, 0x20, 0x00, "BASE", 0, 0},
           {1, 0x30, 0x00, "BASE", 0, 0},  // judged on its own
           {1, 0x30, 0x00, "DOC", 0, 1},
           {1, 0x30, 0x04, "BASE", 0, 1},
           {0, 0x00, 0x04, "BASE", 0, 1},  // needs Windows, plain DOS here
           {0, 0x00, 0x04, "BASE", 1, 0},
           {0, 0x00, 0x04, "BASE", 2, 0},
           {0, 0x00, 0x08, "", 0, 0},  // needs plain DOS
           {0, 0x00, 0x08, "BASE", 1, 1},
           {0, 0x00, 0x08, "", 2, 1},
           {0, 0x00, 0x08, "", 3, 1},
           {0, 0xCF, 0xF3, "BASE", 0, 0},  // the other bits do not matter
           {0, 0x00, 0x00, "NOT BASE", 0, 1},
           {0, 0x00, 0x00, "DOC OR BASE", 1, 0},
       }) {
    // previous is cast to BlockState and the expectation to ConditionResult, so the table can hold
    // plain numbers.
    EXPECT_EQ(BlockApplies(static_cast<BlockState>(c.previous), c.flags, c.flags2, c.condition, log,
                           log.size(), c.platform_kind),
              static_cast<ConditionResult>(c.applies))
        << int(c.previous) << " " << int(c.flags) << " " << int(c.flags2) << " " << c.condition
        << " " << int(c.platform_kind);
  }
}

TEST(BlockVisibleTest, ContinuationsAndOtherPlatformsAreNotOffered) {
  struct Case { uint8_t flags, flags2, platform_kind; bool visible, always_with_predecessor; };
  // 0x20 hides an entry whatever else is set, and only with 0x10 as well (0x30, 0xFF) is it always
  // taken with its predecessor; flags2 0x04 is offered on platform kind 3 but not 0, and 0x08 on
  // kind 0 but not 2.
  for (const Case& c : std::vector<Case>{
           {0x00, 0x00, 0, true, false},
           {0x10, 0x00, 0, true, false},
           {0x20, 0x00, 0, false, false},
           {0x30, 0x00, 1, false, true},
           {0xFF, 0x00, 1, false, true},
           {0x00, 0x04, 0, false, false},
           {0x00, 0x04, 3, true, false},
           {0x00, 0x08, 0, true, false},
           {0x00, 0x08, 2, false, false},
       }) {
    EXPECT_EQ(BlockVisible(c.flags, c.flags2, c.platform_kind), c.visible)
        << int(c.flags) << " " << int(c.flags2) << " " << int(c.platform_kind);
    EXPECT_EQ(IsAlwaysWithPredecessor(c.flags), c.always_with_predecessor) << int(c.flags);
  }
}

}  // namespace
}  // namespace korvant
