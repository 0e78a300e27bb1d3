// Packages made by the packer, read back by the installer's own readers: the header, every
// block header across volumes, walking over each block's data, and items split between
// volumes.

#include <gtest/gtest.h>

#include "pack/writer/package_writer.h"
#include "package/block_header.h"
#include "package/memory_unpack.h"
#include "package/package_header.h"
#include "package/volumes.h"
#include "support/package_fixture.h"

namespace korvant {
namespace {

// A linear congruential generator. Each byte takes the state shifted right by 16, cut to its low 8
// bits, so a seed always gives the same bytes.
std::string Pseudorandom(std::size_t size, uint32_t seed) {
  std::string data(size, '\0');
  for (char& c : data) {
    seed = seed * 1103515245 + 12345;
    c = static_cast<char>(seed >> 16);
  }
  return data;
}

class WrittenPackageTest : public ::testing::Test, public testing::PackageFixture {
 protected:
  // The writer puts every volume of the package into the temporary directory, with volume 1 named
  // SETUP1.PAK. Only that first volume is opened, and the package is marked open as the readers
  // expect.
  void Write(const PackageModel& model) {
    std::string error;
    ASSERT_TRUE(WritePackage(model, temp.path(), error)) << error;
    installer.startup.volume = VolumeNaming{"A:", "SETUP1", "PAK", 1};
    ASSERT_TRUE(OpenPackageVolume(installer.startup, installer.dos, "A:\\SETUP1.PAK"));
    installer.startup.package_open = true;
  }
};

TEST_F(WrittenPackageTest, EveryBlockIsFoundAcrossVolumesWithoutPrompts) {
  PackageModel model;
  model.help.text = "Obecna napoveda";
  model.auto_start = 1;
  // 3000-byte volumes against four blocks of 2500 random bytes force the package over more than
  // two volumes.
  model.volume_size = 3000;
  for (int i = 0; i < 4; ++i) {
    BlockModel& block = model.blocks.emplace_back();
    block.title = "Block " + std::to_string(i);
    block.name = "B" + std::to_string(i);
    block.target_dir = "C:\\PROG" + std::to_string(i);
    block.banner = i == 1 ? "Banner" : "";
    block.stream.push_back(EnterSubdir{"SUB"});
    // Each file carries a 3-byte patch at offset 3, so every block also holds a patch record to
    // skip.
    block.stream.push_back(PackedFile{"DATA.BIN", 0x20, 0x20816000, Pseudorandom(2500, i), FilePatch{3, "xyz"}});
    block.stream.push_back(LeaveSubdir{});
  }
  Write(model);
  ReadPackageHead(installer.reader, installer.package, installer.messages.font_kind);
  ReadPackageHeadTail(installer.reader, installer.package, installer.startup, installer.startup.background_picture_length);
  EXPECT_EQ(installer.startup.help_text, "Obecna napoveda");
  EXPECT_EQ(installer.package.auto_start, 1);
  std::vector<std::string> names;
  // Each turn frees the last block's data, reads the next header, and skips its data. The flag is
  // cleared first so that only the skip can ask for another block.
  do {
    installer.run.more_blocks = false;
    FreeBlockData(installer.block, installer.messages.block_texts);
    ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
    names.push_back(installer.block.block_name.str());
    ASSERT_TRUE(SkipBlockData(installer.reader, installer.block.block_total, installer.run.overall_done, installer.run.more_blocks));
  } while (installer.run.more_blocks);
  EXPECT_EQ(names, (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
  // Block 1's banner is still held after blocks 2 and 3, which carry none.
  EXPECT_EQ(installer.block.banner_text, "Banner");
  EXPECT_GT(installer.startup.volume.volume_no, 2);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(WrittenPackageTest, ItemSplitBetweenVolumesDecodesLikeTheWholeOne) {
  std::string content = Pseudorandom(6000, 7) + std::string(3000, 'a');
  std::string item = testing::CompressedItem(content);
  // Splits after 5 bytes, in the middle, and before the last byte. Each must decode to the same
  // content and leave volume 2 right before "after".
  for (std::size_t split : {std::size_t{5}, item.size() / 2, item.size() - 1}) {
    installer.startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
    temp.Write("DATA2.PAK", item.substr(split) + "after");
    OpenPackage(item.substr(0, split));
    EXPECT_EQ(UnpackToMemory(installer.reader, static_cast<int32_t>(content.size())), content) << split;
    char after[5];
    installer.startup.package_file.Read(after, 5);
    EXPECT_EQ(std::string(after, 5), "after") << split;
  }
  EXPECT_TRUE(prompts.boxes.empty());
}

// Only half the item exists and no DATA2.PAK appears. After the request and the warning are given
// up, unpacking still returns the full size, with zeros where the data was missing.
TEST_F(WrittenPackageTest, RefusedVolumeLeavesTheRestZero) {
  std::string content = Pseudorandom(5000, 3);
  std::string item = testing::CompressedItem(content);
  OpenPackage(item.substr(0, item.size() / 2));
  std::string unpacked = UnpackToMemory(installer.reader, static_cast<int32_t>(content.size()));
  ASSERT_EQ(unpacked.size(), content.size());
  EXPECT_EQ(unpacked.substr(unpacked.size() - 100), std::string(100, '\0'));
  EXPECT_EQ(prompts.boxes.size(), 2u);  // the request, then the warning given up at
}

}  // namespace
}  // namespace korvant
