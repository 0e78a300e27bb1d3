/*
 * Tests for the upgrade and conflict checks against a target directory C:\APP that holds PROG.EXE
 * and DATA\D.DAT. The fixture combines gtest with SystemFixture, whose drives live in a temporary
 * directory and whose prompts record each box. Names in the upgrade list starting with '|' form
 * block conditions, the others installation conditions, and the third argument of
 * CheckUpgradeConditions picks which kind is checked.
 */
#include "system/upgrade_checks.h"

#include <gtest/gtest.h>

#include "system_fixture.h"

namespace korvant {
namespace {

class UpgradeChecksTest : public ::testing::Test, public testing::SystemFixture {
 protected:
  UpgradeChecksTest() {
    installer.block.target_dir = "C:\\APP";
    installer.block.upgrade_text = "Verze 2";
    Write("c/APP/PROG.EXE", "x");
    Write("c/APP/DATA/D.DAT", "x");
  }
  void Upgrade(StringList list) { installer.block.upgrade_files = std::move(list); }
};

TEST_F(UpgradeChecksTest, EachCallLooksAtItsOwnKind) {
  struct Case {
    StringList list;
    bool installation, block;
  };
  const Case cases[] = {
      {{"PROG.EXE", "|DATA\\D.DAT"}, true, true},
      {{"prog.exe", "|MISSING.DAT"}, true, false},
      {{"MISSING.EXE", "|DATA\\D.DAT"}, false, true},
      {{"|MISSING", "||DATA"}, true, false},  // only block conditions: never ends the installation
      {{"DATA"}, true, true},                 // a directory counts as present
      {{"..\\OTHER\\X", "C:\\X", "|..\\Y"}, true, true},  // names that leave the target are skipped
  };
  for (const Case& c : cases) {
    Upgrade(c.list);
    // False checks only the names without '|', true only those with it; names are matched
    // case-insensitively.
    EXPECT_EQ(CheckUpgradeConditions(installer.change(), installer.block, false), c.installation) << c.list.front().str();
    EXPECT_EQ(CheckUpgradeConditions(installer.change(), installer.block, true), c.block) << c.list.front().str();
  }
  // With no list, both kinds of condition pass.
  installer.block.upgrade_files.reset();
  EXPECT_TRUE(CheckUpgradeConditions(installer.change(), installer.block, false));
  EXPECT_TRUE(CheckUpgradeConditions(installer.change(), installer.block, true));
}

TEST_F(UpgradeChecksTest, MissingFileShowsMessage36UnlessSwitchedOff) {
  Upgrade({"MISSING.EXE", "ALSO.EXE"});
  // Two missing files still produce a single box, with OK and Help buttons.
  EXPECT_FALSE(CheckUpgradeConditions(installer.change(), installer.block, false));
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(Shown(0), "POZOR !!! / Nejsou splněny podmínky upgrade\r\r\x03Konec instalace");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK | mbHelp);

  // Silencing message 36 removes the box but the check still fails.
  SwitchOff(36);
  EXPECT_FALSE(CheckUpgradeConditions(installer.change(), installer.block, false));
  EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(UpgradeChecksTest, ConflictFiles) {
  installer.block.conflict_files = StringList{"OLD.EXE", "prog.exe", "LATER.EXE"};
  // One existing conflict file, matched case-insensitively, is enough to fail with one box.
  EXPECT_FALSE(CheckConflictFiles(installer.change(), installer.block));
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(Shown(0), "POZOR !!! / Pokračování v instalaci by mohlo narušit stávající programy\r\r\x03"
                      "Konec instalace");

  prompts.boxes.clear();
  // "..\APP\PROG.EXE" would reach an existing file, yet names that leave the target or name a
  // drive are skipped, so the check passes.
  installer.block.conflict_files = StringList{"OLD.EXE", "..\\APP\\PROG.EXE", "D:\\PROG.EXE"};
  EXPECT_TRUE(CheckConflictFiles(installer.change(), installer.block));
  installer.block.conflict_files.reset();
  EXPECT_TRUE(CheckConflictFiles(installer.change(), installer.block));
  EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
}  // namespace korvant
