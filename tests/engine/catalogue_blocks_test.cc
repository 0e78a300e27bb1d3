#include "engine/catalogue_blocks.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "pack/package_writer.h"
#include "package/package_header.h"
#include "startup/block_catalogue.h"
#include "startup/command_line.h"
#include "support/package_fixture.h"

namespace korvant {
namespace {

using testing::PackageFixture;

// Three blocks A, B and C, each on a volume of its own: their headers are too long for two
// of them to share a volume, and a volume may only end inside a file or after a block.
PackageModel ThreeVolumes(const std::string& file_name) {
  PackageModel model;
  model.file_name = file_name;
  model.volume_size = 1000;
  for (const char* name : {"A", "B", "C"}) {
    BlockModel& block = model.blocks.emplace_back();
    block.title = std::string("Blok ") + name;
    block.name = name;
    block.target_dir = std::string("C:\\") + name;
    block.dir_prompt_text = std::string(600, 'x');
    block.stream.push_back(PackedFile{std::string(name) + ".TXT", 0x20, 0, name, std::nullopt});
  }
  return model;
}

class CatalogueBlocksTest : public PackageFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WritePackage(ThreeVolumes("DATA1.PAK"), temp.path(), error)) << error;
    catalogue = *LoadBlockCatalogue(installer.dos, installer.startup);
    ASSERT_EQ(catalogue.entries.size(), 3u);
    for (uint16_t i = 0; i < 3; ++i) ASSERT_EQ(catalogue.entries[i].volume, i + 1);
    installer.startup.package_open =
        OpenPackageVolume(installer.startup, installer.dos, "A:\\DATA1.PAK");
    ASSERT_TRUE(installer.startup.package_open);
    ReadPackageHead(installer);
    ReadPackageHeadTail(installer);
  }

  BlockCatalogue catalogue;
};

TEST_F(CatalogueBlocksTest, JumpsToALaterVolumeAndReadsTheBlockThere) {
  EXPECT_EQ(LocateCatalogueBlock(installer, catalogue.entries[2]), CatalogueBlock::kPositioned);
  EXPECT_EQ(installer.startup.volume.volume_no, 3);
  ASSERT_TRUE(ReadBlockHeader(installer));
  EXPECT_EQ(installer.block.block_name.str(), "C");
  EXPECT_TRUE(prompts.boxes.empty());  // the volume was there: nobody was asked
}

TEST_F(CatalogueBlocksTest, AnEntryNotSelectedIsNotRead) {
  CatalogueEntry& entry = catalogue.entries[1];
  entry.value = 0;
  entry.dir = "D:\\CHOSEN";
  int64_t before = Position();
  EXPECT_EQ(LocateCatalogueBlock(installer, entry), CatalogueBlock::kNotSelected);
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
  for (const Case& c : {Case{1, -1}, Case{1, static_cast<int32_t>(size - 3)}, Case{0, 0},
                        Case{256, 0}}) {
    prompts.boxes.clear();
    CatalogueEntry entry = catalogue.entries[0];
    entry.volume = c.volume;
    entry.position = c.position;
    EXPECT_EQ(LocateCatalogueBlock(installer, entry), CatalogueBlock::kUnreachable) << c.volume;
    ASSERT_EQ(prompts.boxes.size(), 1u) << c.volume;
    EXPECT_EQ(prompts.boxes[0].text, installer.messages.Text(14));
  }
  // A block of an earlier volume cannot be reached any more.
  ASSERT_EQ(LocateCatalogueBlock(installer, catalogue.entries[1]), CatalogueBlock::kPositioned);
  EXPECT_EQ(LocateCatalogueBlock(installer, catalogue.entries[0]), CatalogueBlock::kUnreachable);
  // A wrong position inside the volume is found by the block mark.
  CatalogueEntry inside = catalogue.entries[1];
  inside.position += 1;
  ASSERT_EQ(LocateCatalogueBlock(installer, inside), CatalogueBlock::kPositioned);
  EXPECT_FALSE(ReadBlockHeader(installer));
}

TEST_F(CatalogueBlocksTest, TheDisketteRefused) {
  std::filesystem::remove(temp.path() / "DATA3.PAK");
  prompts.Answer(cmOK);      // "insert diskette 3"
  prompts.Answer(cmCancel);  // "insert the right diskette 3": ESC-Konec
  EXPECT_EQ(LocateCatalogueBlock(installer, catalogue.entries[2]), CatalogueBlock::kUnreachable);
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(prompts.boxes[0].text, installer.messages.Text(50, "3"));
}

}  // namespace
}  // namespace korvant
