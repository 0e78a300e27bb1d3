/*
 * Tests for CheckDiskSpace, which takes a size in KiB, a target path and the message to show, and
 * returns whether installation may go on. A zero size, an empty path or the /f argument skips the
 * check. A missing drive or a shortfall shows a box and returns false. Only drive C is mapped, to
 * the temporary directory. Box joins a box's title and text after converting them from CP852 to
 * UTF-8, so expectations can be written in plain text.
 */
#include "system/disk_space.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/installer_pieces.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace korvant {
namespace {

class DiskSpaceTest : public ::testing::Test {
 protected:
  DiskSpaceTest() : installer(Drives(temp)) { installer.prompts = &prompts; }
  static DriveMap Drives(const testing::TempDir& temp) {
    DriveMap drives;
    drives.Map('C', temp.path());
    return drives;
  }
  std::string Box(std::size_t i) {
    return Cp852ToUtf8(prompts.boxes.at(i).title) + " / " + Cp852ToUtf8(prompts.boxes.at(i).text);
  }

  testing::TempDir temp;
  testing::InstallerPieces installer;
  testing::FakePrompts prompts;
};

constexpr int32_t kTwoGiB = 2 * 1024 * 1024;  // KiB; never fits a free space capped below 2 GiB

TEST_F(DiskSpaceTest, EnoughSpaceOrNothingToCheck) {
  // 100 KiB fits on the host disk behind C:.
  EXPECT_TRUE(CheckDiskSpace(installer.change(), installer.startup.arguments, 100, "c:\\APP",
                             MessageId::kBlockNoSpace));
  // A size of 0 passes even on the unmapped drive Q:, so the drive is not looked up when nothing
  // needs space.
  EXPECT_TRUE(CheckDiskSpace(installer.change(), installer.startup.arguments, 0, "Q:\\APP",
                             MessageId::kBlockNoSpace));
  // An empty path passes even for a size that could never fit.
  EXPECT_TRUE(
      CheckDiskSpace(installer.change(), installer.startup.arguments, kTwoGiB, "", MessageId::kBlockNoSpace));
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(DiskSpaceTest, NotEnoughSpaceShowsTheWholeSizeInMegabytes) {
  // The first call shows the built-in kBlockNoSpace text; the catalog loaded afterwards supplies
  // entry 34 for kOverviewNoSpace, where $ becomes the megabyte figure.
  EXPECT_FALSE(CheckDiskSpace(installer.change(), installer.startup.arguments, kTwoGiB, "C:\\APP",
                              MessageId::kBlockNoSpace));
  installer.messages.catalog.loaded = true;
  installer.messages.catalog.entries.push_back({34, "Chybi $ MB"});
  // 2097152 + 512 = 2097664 KiB, and 2097664 / 1024 = 2048.50 MB, which shows in the second box.
  EXPECT_FALSE(CheckDiskSpace(installer.change(), installer.startup.arguments, kTwoGiB + 512, "C:\\APP",
                              MessageId::kOverviewNoSpace));
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(Box(0), "POZOR !!! / \x03Na Vašem disku není dostatek místa\r\r\x03Pro instalaci je potřeba uvolnit 2048.00 MB");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK);
  EXPECT_EQ(Box(1), "POZOR !!! / Chybi 2048.50 MB");
}

TEST_F(DiskSpaceTest, MegabyteFigure) {
  // The figure is KiB divided by 1024 with two decimals: 2560 gives 2.50, and 1 KiB gives 0.00.
  EXPECT_EQ(MegabyteFigure(2560), "2.50");
  EXPECT_EQ(MegabyteFigure(1), "0.00");
  EXPECT_EQ(MegabyteFigure(10240), "10.00");
}

TEST_F(DiskSpaceTest, ADriveThatDoesNotExist) {
  // The lowercase q is reported as "Q:".
  EXPECT_FALSE(CheckDiskSpace(installer.change(), installer.startup.arguments, 1, "q:\\APP",
                              MessageId::kBlockNoSpace));
  // A path without a drive letter also fails, which makes the second box.
  EXPECT_FALSE(
      CheckDiskSpace(installer.change(), installer.startup.arguments, 1, "\\APP", MessageId::kBlockNoSpace));
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(Box(0), "POZOR !!! / Neexistující disk Q:");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK);
}

TEST_F(DiskSpaceTest, SlashFSwitchesTheCheckOff) {
  // The /f switch is matched in lowercase, and it passes both a size that cannot fit and an
  // unmapped drive without any box.
  installer.startup.arguments = {"SETUP1.PAK", "/f"};
  EXPECT_TRUE(CheckDiskSpace(installer.change(), installer.startup.arguments, kTwoGiB, "Q:\\APP",
                             MessageId::kBlockNoSpace));
  EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
}  // namespace korvant
