#include "engine/block_data.h"

#include <gtest/gtest.h>

#include "support/unpack_fixture.h"

namespace korvant {
namespace {

using testing::UnpackFixture;

BlockModel Block(std::string name, std::vector<StreamCommand> stream) {
  BlockModel block;
  block.title = "Program";
  block.name = name;
  block.target_dir = "C:\\" + name;
  block.stream = std::move(stream);
  return block;
}

// An empty block opens no dialog unless it has additional files; FE 'E' announces another
// block, the end of the package none.
TEST(RunBlockDataTest, EmptyBlocksOpenNoDialogWithoutAdditionalFiles) {
  struct Case {
    const char* what;
    bool followed_by_block;
    bool additional_files;
    std::size_t dialogs;
    bool more_blocks_before, more_blocks;
  };
  const Case cases[] = {
      {"FE 'E'", true, false, 0, false, true},
      {"the end of the package", false, false, 0, true, false},
      {"FE 'E' with additional files", true, true, 1, false, true},
      // The stream's end leaves MoreBlocks as the run set it.
      {"the end of the package with additional files", false, true, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageModel model;
    model.blocks.push_back(Block("EMPTY", {}));
    if (c.additional_files) model.blocks[0].additional_files = {"EXTRA.TXT"};
    if (c.followed_by_block) model.blocks.push_back(Block("NEXT", {PackedFile{"N.TXT", 0x20, 0, "n", std::nullopt}}));
    UnpackFixture fixture;
    fixture.temp.Write("EXTRA.TXT", "extra");
    fixture.Open(model);
    fixture.installer.run.more_blocks = c.more_blocks_before;
    bool aborted = true;
    RunBlockData(fixture.installer.unpack_parts(), aborted);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(fixture.prompts.unpack_dialog_rows.size(), c.dialogs);
    EXPECT_EQ(fixture.installer.run.more_blocks, c.more_blocks);
    EXPECT_EQ(fixture.Exists("EMPTY/EXTRA.TXT"), c.additional_files);
    if (c.followed_by_block) {
      fixture.ReadBlock();  // the next header follows right here
      EXPECT_EQ(fixture.installer.block.block_name, "NEXT");
    }
  }
}

TEST(RunBlockDataTest, TheDialogSitsBelowTheBanner) {
  struct Case {
    std::string banner;
    uint8_t top_row;
  };
  const Case cases[] = {{"", 3}, {"one line", 2}, {"1\r2\r3", 4}, {"1\r2\r3\r4\r5\r6\r7", 8}, {"1\r2\r3\r4\r5\r6\r7\r8\r9", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    PackageModel model;
    model.blocks.push_back(Block("PROG", {PackedFile{"A.TXT", 0x20, 0, "a", std::nullopt}}));
    model.blocks[0].banner = c.banner;
    UnpackFixture fixture;
    fixture.Open(model);
    bool aborted = true;
    RunBlockData(fixture.installer.unpack_parts(), aborted);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(fixture.prompts.unpack_dialog_rows, std::vector<uint8_t>{c.top_row});
    EXPECT_EQ(fixture.Installed("PROG/A.TXT"), "a");
  }
}

TEST(RunBlockDataTest, ADamagedStreamAbortsTheRun) {
  PackageModel model;
  model.blocks.push_back(Block("PROG", {RawStreamBytes{"\xFE" "X"}}));
  UnpackFixture fixture;
  fixture.Open(model);
  bool aborted = false;
  RunBlockData(fixture.installer.unpack_parts(), aborted);
  EXPECT_TRUE(aborted);
}

// Esc typed ahead reaches the dialog before its first step and cancels it: that stops the
// block like the abort, or the run would read the untouched stream as the next header.
TEST(RunBlockDataTest, ADialogCancelledBeforeItsFirstStepAborts) {
  PackageModel model;
  model.blocks.push_back(Block("PROG", {PackedFile{"A.TXT", 0x20, 0, "a", std::nullopt}}));
  UnpackFixture fixture;
  fixture.Open(model);
  fixture.prompts.unpack_dialog_ending = cmCancel;
  bool aborted = false;
  RunBlockData(fixture.installer.unpack_parts(), aborted);
  EXPECT_TRUE(aborted);
  EXPECT_FALSE(fixture.Exists("PROG/A.TXT"));
}

}  // namespace
}  // namespace korvant
