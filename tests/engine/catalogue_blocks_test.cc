/*
 * Tests LocateCatalogueBlock, which positions the package reader at a block listed in the block
 * catalogue and changes volumes when the entry names a later one. The fixture writes a
 * three-volume package whose catalogue entries lie on volumes 1, 2 and 3. It loads the catalogue,
 * opens the first volume and reads the package head and head tail, so the reader stands where the
 * blocks begin. Each test then locates an entry and checks the answer, the current volume, the
 * reader position and any boxes shown, and may go on to ReadBlockHeader.
 */
#include "engine/catalogue_blocks.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "pack/writer/package_writer.h"
#include "package/package_header.h"
#include "startup/block_catalogue.h"
#include "startup/command_line.h"
#include "support/package_fixture.h"
#include "support/three_volume_package.h"

namespace korvant {
namespace {

using testing::PackageFixture;
using testing::ThreeVolumePackage;

class CatalogueBlocksTest : public PackageFixture, public ::testing::Test {
 protected:
  // The head and its tail must be read before locating, or the reader would not stand at the first
  // block.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WritePackage(ThreeVolumePackage("C:\\", "DATA1.PAK"), temp.path(), error)) << error;
    catalogue = *LoadBlockCatalogue(installer.dos, installer.startup);
    ASSERT_EQ(catalogue.entries.size(), 3u);
    for (uint16_t i = 0; i < 3; ++i) ASSERT_EQ(catalogue.entries[i].volume, i + 1);
    installer.startup.package_open =
        OpenPackageVolume(installer.startup, installer.dos, "A:\\DATA1.PAK");
    ASSERT_TRUE(installer.startup.package_open);
    ReadPackageHead(installer.reader, installer.package, installer.messages.font_kind);
    ReadPackageHeadTail(installer.reader, installer.package, installer.startup, installer.startup.background_picture_length);
  }

  BlockCatalogue catalogue;
};

TEST_F(CatalogueBlocksTest, JumpsToALaterVolumeAndReadsTheBlockThere) {
  EXPECT_EQ(LocateCatalogueBlock(installer.reader, installer.block, catalogue.entries[2]), CatalogueBlock::kPositioned);
  EXPECT_EQ(installer.startup.volume.volume_no, 3);
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  EXPECT_EQ(installer.block.block_name.str(), "C");
  EXPECT_TRUE(prompts.boxes.empty());  // the volume was there: nobody was asked
}

TEST_F(CatalogueBlocksTest, AnEntryNotSelectedIsNotRead) {
  CatalogueEntry& entry = catalogue.entries[1];
  // A value of 0 marks the entry as not chosen; the function still copies its name and directory
  // into installer.block but leaves the reader and the volume where they are.
  entry.value = 0;
  entry.dir = "D:\\CHOSEN";
  int64_t before = Position();
  EXPECT_EQ(LocateCatalogueBlock(installer.reader, installer.block, entry), CatalogueBlock::kNotSelected);
  EXPECT_EQ(installer.block.block_name.str(), "B");
  EXPECT_EQ(installer.block.target_dir.str(), "D:\\CHOSEN");
  EXPECT_EQ(Position(), before);
  EXPECT_EQ(installer.startup.volume.volume_no, 1);
}

TEST_F(CatalogueBlocksTest, AnEntryThatDoesNotMatchThePackageIsAWrongBlockMark) {
  struct Case {
    uint16_t volume;
    int32_t position;
  };
  const int64_t size = std::filesystem::file_size(temp.path() / "DATA1.PAK");
  // A negative position, one 3 bytes before the volume's end, volume 0 and volume 256 each get the
  // same bad-block-start box.
  for (const Case& c : {Case{1, -1}, Case{1, static_cast<int32_t>(size - 3)}, Case{0, 0},
                        Case{256, 0}}) {
    prompts.boxes.clear();
    CatalogueEntry entry = catalogue.entries[0];
    entry.volume = c.volume;
    entry.position = c.position;
    EXPECT_EQ(LocateCatalogueBlock(installer.reader, installer.block, entry), CatalogueBlock::kUnreachable) << c.volume;
    ASSERT_EQ(prompts.boxes.size(), 1u) << c.volume;
    EXPECT_EQ(prompts.boxes[0].text, installer.messages.Text(MessageId::kBadBlockStart));
  }
  // A block of an earlier volume cannot be reached any more.
  ASSERT_EQ(LocateCatalogueBlock(installer.reader, installer.block, catalogue.entries[1]), CatalogueBlock::kPositioned);
  // Once the reader is on volume 2, volume 1 entries are refused, since the reader never goes
  // back.
  EXPECT_EQ(LocateCatalogueBlock(installer.reader, installer.block, catalogue.entries[0]), CatalogueBlock::kUnreachable);
  // A wrong position inside the volume is found by the block mark.
  CatalogueEntry inside = catalogue.entries[1];
  inside.position += 1;
  ASSERT_EQ(LocateCatalogueBlock(installer.reader, installer.block, inside), CatalogueBlock::kPositioned);
  // The off-by-one position is still accepted by LocateCatalogueBlock, but no header can then be
  // read there.
  EXPECT_FALSE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
}

TEST_F(CatalogueBlocksTest, TheDisketteRefused) {
  // Without DATA3.PAK the user is asked twice; the second answer ends the attempt, so the entry is
  // unreachable.
  std::filesystem::remove(temp.path() / "DATA3.PAK");
  prompts.Answer(cmOK);      // "insert diskette 3"
  prompts.Answer(cmCancel);  // "insert the right diskette 3": ESC-Konec
  EXPECT_EQ(LocateCatalogueBlock(installer.reader, installer.block, catalogue.entries[2]), CatalogueBlock::kUnreachable);
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(prompts.boxes[0].text, installer.messages.Text(MessageId::kInsertDiskette, "3"));
}

}  // namespace
}  // namespace korvant
