/*
 * Exercises an installation run that takes its blocks from a block catalogue and from the user's
 * choices in the overview dialog. The fixture writes a package whose blocks A, B and C lie in
 * DATA1.PAK, DATA2.PAK and DATA3.PAK, in a temporary directory the installer sees as drive A:. It
 * then loads the catalogue, opens the first volume and reads the header's head and tail, in that
 * order. Each test scripts the overview through Overview(), runs RunInstallation and checks the
 * installed files, the boxes shown and the block log.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/installation_run.h"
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

class CatalogueRunTest : public PackageFixture, public ::testing::Test {
 protected:
  void SetUp() override { Load(ThreeVolumePackage("A:\\OUT\\", "DATA1.PAK")); }

  void Load(const PackageModel& model) {
    std::string error;
    ASSERT_TRUE(WritePackage(model, temp.path(), error)) << error;
    installer.startup.block_catalogue = LoadBlockCatalogue(installer.dos, installer.startup);
    installer.startup.package_open =
        OpenPackageVolume(installer.startup, installer.dos, "A:\\DATA1.PAK");
    ASSERT_TRUE(installer.startup.package_open);
    ReadPackageHead(installer.reader, installer.package, installer.messages.font_kind);
    ReadPackageHeadTail(installer.reader, installer.package, installer.startup, installer.startup.background_picture_length);
  }

  // What the user leaves in the overview: the entries selected and their directories.
  void Overview(std::vector<bool> selected) {
    prompts.OverviewEnds(cmOK, [this, selected] {
      // Runs only once the overview dialog ends with cmOK; selected is captured by value because
      // Overview has returned long before the run calls this.
      BlockCatalogue& catalogue = *installer.startup.block_catalogue;
      // Recomputed from zero so the total is the summed size of just the selected entries.
      catalogue.selected_size = 0;
      for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        CatalogueEntry& entry = catalogue.entries[i];
        entry.value = selected[i] ? 1 : 0;
        // Every entry, selected or not, gets A:\CHOSEN\<name>; the log keeps that directory even
        // for a skipped block, as the first test checks for B.
        entry.dir = "A:\\CHOSEN\\" + entry.name.str();
        // selected is indexed for each entry, so it needs at least as many elements as the
        // catalogue has entries.
        if (selected[i]) catalogue.selected_size += entry.size;
      }
    });
  }

  bool Installed(const std::string& name) {
    // A block counts as installed when its NAME.TXT lies in its chosen directory under the
    // temporary drive A:.
    return std::filesystem::exists(temp.path() / "CHOSEN" / name / (name + ".TXT"));
  }

};

TEST_F(CatalogueRunTest, OnlyTheSelectedBlocksAreReadAndOnlyTheirDiskettesAskedFor) {
  // Block B's volume is gone altogether; C's diskette comes when it is asked for.
  std::filesystem::remove(temp.path() / "DATA2.PAK");
  std::filesystem::rename(temp.path() / "DATA3.PAK", temp.path() / "HELD.PAK");
  Overview({true, false, true});
  // The callback answers the diskette prompt by putting DATA3.PAK back under its own name before
  // the run reads on.
  prompts.Answer(cmOK, [this] {
    std::filesystem::rename(temp.path() / "HELD.PAK", temp.path() / "DATA3.PAK");
  });
  EXPECT_EQ(RunInstallation(installer.installation()), RunEnding::kQuit);
  // Exactly two boxes: the request for diskette 3 and the closing message; no request ever names
  // diskette 2.
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(prompts.boxes[0].text, installer.messages.Text(MessageId::kInsertDiskette, "3"));
  EXPECT_EQ(prompts.boxes[1].text, installer.messages.Text(MessageId::kInstallationComplete));
  EXPECT_TRUE(Installed("A"));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "CHOSEN" / "B"));
  EXPECT_TRUE(Installed("C"));
  // The header's directories do not count: the overview's do.
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "OUT"));
  const BlockLog& log = *installer.run.block_log;
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].name.str(), "B");
  // B is logged as skipped with -1, yet under the directory the overview gave it.
  EXPECT_EQ(log[1].value, -1);
  EXPECT_EQ(log[1].dir.str(), "A:\\CHOSEN\\B");
  EXPECT_EQ(log[2].value, 1);
}

TEST_F(CatalogueRunTest, TheRunEndsAfterTheLastEntry) {
  // The catalogue lists only A and B: C is never reached. B's data announces another block,
  // so the installation counts as ended early.
  installer.startup.block_catalogue->entries.pop_back();
  Overview({true, true});
  EXPECT_EQ(RunInstallation(installer.installation()), RunEnding::kQuit);
  EXPECT_TRUE(Installed("A"));
  EXPECT_TRUE(Installed("B"));
  EXPECT_EQ(installer.run.block_log->size(), 2u);
  ASSERT_FALSE(prompts.boxes.empty());
  EXPECT_EQ(prompts.boxes.back().text, installer.messages.Text(MessageId::kStoppedBeforeEnd));
}

TEST_F(CatalogueRunTest, AnEntryAtAWrongPlaceEndsTheRun) {
  // Moving B's recorded position by 7 bytes makes the run look for B's block mark where there is
  // none.
  installer.startup.block_catalogue->entries[1].position += 7;
  Overview({true, true, true});
  EXPECT_EQ(RunInstallation(installer.installation()), RunEnding::kQuit);
  EXPECT_TRUE(Installed("A"));
  EXPECT_FALSE(Installed("B"));
  EXPECT_FALSE(Installed("C"));
  ASSERT_EQ(prompts.boxes.size(), 1u);  // the wrong block mark; after an installed block no closing word
  EXPECT_EQ(prompts.boxes[0].text, installer.messages.Text(MessageId::kBadBlockStart));
}

TEST_F(CatalogueRunTest, ADeclinedOverviewLeavesTheUserOnTheDesktop) {
  // Ending the overview with cmCancel and no callback selects nothing; the run returns kStay
  // without showing a box.
  prompts.OverviewEnds(cmCancel);
  EXPECT_EQ(RunInstallation(installer.installation()), RunEnding::kStay);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(CatalogueRunTest, TheLargestCatalogueIsWalkedOnceToItsEnd) {
  PackageModel model;
  model.file_name = "DATA1.PAK";
  for (int i = 0; i < 255; ++i) {
    BlockModel& block = model.blocks.emplace_back();
    block.name = "B" + std::to_string(i);
    block.title = block.name;
    block.stream.push_back(PackedFile{"F.TXT", 0x20, 0, block.name, std::nullopt});
  }
  // A fatal failure inside Load returns only from Load, so this test would go on; the entry-count
  // ASSERT below then stops it, since the old catalogue holds three entries.
  Load(model);
  BlockCatalogue& catalogue = *installer.startup.block_catalogue;
  ASSERT_EQ(catalogue.entries.size(), 255u);
  for (std::size_t i = 1; i < 255; ++i) catalogue.entries[i].flags = 0x20;  // one row only
  std::vector<bool> selected(255, false);
  // Only the first and last entries are chosen; the log must still list all 255 with B254
  // installed, so the walk reaches the catalogue's end.
  selected[0] = selected[254] = true;
  Overview(selected);
  EXPECT_EQ(RunInstallation(installer.installation()), RunEnding::kQuit);
  ASSERT_EQ(installer.run.block_log->size(), 255u);
  EXPECT_EQ(installer.run.block_log->back().name.str(), "B254");
  EXPECT_EQ(installer.run.block_log->back().value, 1);
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "CHOSEN" / "B254" / "F.TXT"));
  EXPECT_EQ(prompts.boxes.back().text, installer.messages.Text(MessageId::kInstallationComplete));
}

}  // namespace
}  // namespace korvant
