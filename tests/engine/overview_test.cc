/*
 * Tests ShowOverview, which runs the block catalogue dialog and then acts on the directories and
 * selection left in it. Each test builds a BlockCatalogue in `installer.startup` and scripts the
 * `prompts`. `OverviewEnds` queues how one run of the dialog ends, together with a callback
 * standing for the user's edits. `Answer` queues replies to message boxes in order. The tests then
 * check the return value, the directories made under the temporary directory, the boxes shown,
 * step mode and the overall total.
 */
#include "engine/overview.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/overview_rows.h"
#include "support/package_fixture.h"

namespace korvant {
namespace {

using testing::PackageFixture;

// Uses the installer, the scripted prompts and the temporary directory that PackageFixture
// provides.
class ShowOverviewTest : public PackageFixture, public ::testing::Test {
 protected:
  // A catalogue of entries with the given flags, each of `size` bytes.
  BlockCatalogue& Catalogue(std::initializer_list<uint8_t> flags, int32_t size = 1024) {
    // `emplace` replaces any earlier catalogue, so a test can call Catalogue more than once and
    // start from an empty list each time.
    BlockCatalogue& catalogue = installer.startup.block_catalogue.emplace();
    int n = 0;
    for (uint8_t entry_flags : flags) {
      CatalogueEntry& entry = catalogue.entries.emplace_back();
      // `++n` counts from 1, so the names are BLOCK1, BLOCK2 and so on.
      entry.name = "BLOCK" + std::to_string(++n);
      entry.flags = entry_flags;
      entry.size = size;
    }
    return catalogue;
  }
  // `at` throws if `i` is past the entries, so Directories must not be given more directories than
  // there are entries.
  CatalogueEntry& Entry(std::size_t i) { return installer.startup.block_catalogue->entries.at(i); }
  // What the user leaves in the dialog: the directories of the entries.
  std::function<void()> Directories(std::vector<std::string> dirs) {
    // `dirs` is captured by value because the callback runs later, when the dialog ends; entries
    // beyond `dirs.size()` keep their directory.
    return [this, dirs] {
      for (std::size_t i = 0; i < dirs.size(); ++i) Entry(i).dir = dirs[i];
    };
  }
  // The tests expect a directory named A:\X to show up as X under the temporary directory.
  bool Exists(const std::string& relative) { return std::filesystem::is_directory(temp.path() / relative); }
};

TEST_F(ShowOverviewTest, ConfirmedMakesTheDirectoriesAndSetsStepModeAndTotal) {
  // The entries are plain, flagged 0x40 and hidden (0x20), each 2048 bytes.
  Catalogue({0, 0x40, 0x20}, 2048);
  installer.run.step_mode = false;
  prompts.overview_step = true;
  prompts.OverviewEnds(cmOK, Directories({"A:\\APP", "A:\\APP\\DATA", "A:\\MORE"}));
  temp.Write("APP/.keep", "");  // A:\APP exists: asked about (no 0x40), A:\APP\DATA made quietly
  EXPECT_TRUE(ShowOverview(installer.change(), installer.startup, installer.package, installer.run));
  EXPECT_TRUE(Exists("APP/DATA"));
  EXPECT_TRUE(Exists("MORE"));
  ASSERT_EQ(prompts.boxes.size(), 1u);  // only the existing A:\APP
  EXPECT_NE(prompts.boxes[0].text.find("A:\\APP"), std::string::npos);
  EXPECT_TRUE(installer.run.step_mode);
  // 3 × 2048 = 6144, so the hidden entry counts towards the total too.
  EXPECT_EQ(installer.package.overall_total, 3 * 2048);
  EXPECT_EQ(prompts.overview_runs, 1);
}

TEST_F(ShowOverviewTest, DeclinedOrNothingSelected) {
  struct Case {
    uint16_t command;
    bool unselect_all;
    int32_t hidden_fixed_size;
    bool expected;
  };
  // Cancel gives false, and OK with nothing selected gives false. With a hidden fixed size of 100,
  // nothing selected still gives true.
  for (const Case& c : std::vector<Case>{{cmCancel, false, 0, false},
                                         {cmOK, true, 0, false},
                                         {cmOK, true, 100, true}}) {
    // Resets the queued endings and the recorded boxes, so the previous case leaves nothing
    // behind.
    prompts = {};
    Catalogue({0, 0}).hidden_fixed_size = c.hidden_fixed_size;
    installer.run.step_mode = true;
    prompts.overview_step = true;
    prompts.OverviewEnds(c.command, [&] {
      if (!c.unselect_all) return;
      for (CatalogueEntry& entry : installer.startup.block_catalogue->entries) entry.value = 0;
      installer.startup.block_catalogue->selected_size = 0;
    });
    EXPECT_EQ(ShowOverview(installer.change(), installer.startup, installer.package, installer.run), c.expected) << c.command << " " << c.hidden_fixed_size;
    // In none of these cases is a space or directory question asked.
    EXPECT_TRUE(prompts.boxes.empty());
  }
}

// Help option 0x02 shows help before the dialog; closing it with Esc ends the call before any
// overview and keeps the catalogue.
TEST_F(ShowOverviewTest, HelpFirstAndTheLimitOfTwentyOneRows) {
  installer.package.help_options = 0x02;
  Catalogue({0});
  prompts.help_exit_key = kHelpClosedByEsc;
  EXPECT_FALSE(ShowOverview(installer.change(), installer.startup, installer.package, installer.run));
  ASSERT_EQ(prompts.help_titles.size(), 1u);
  EXPECT_EQ(prompts.help_titles[0], installer.messages.Text(MessageId::kHelpGoOnOrQuitStatus));
  EXPECT_EQ(prompts.overviews, 0);
  EXPECT_TRUE(installer.startup.block_catalogue.has_value());

  installer.package.help_options = 0;
  BlockCatalogue& catalogue = Catalogue({});
  // Twenty-two entries are one more than the twenty-one rows the test name allows, so the dialog
  // is never shown and the catalogue is dropped.
  catalogue.entries.resize(22);
  catalogue.entries.push_back(CatalogueEntry());
  catalogue.entries.back().flags = 0x20;  // hidden entries do not count
  EXPECT_FALSE(ShowOverview(installer.change(), installer.startup, installer.package, installer.run));
  EXPECT_EQ(prompts.overviews, 0);
  EXPECT_FALSE(installer.startup.block_catalogue.has_value());
}

TEST_F(ShowOverviewTest, NotEnoughSpaceAndDirectoriesOfferTheDialogAgain) {
  // 2 GiB cannot fit in the free space the host reports (at most 2 GiB - 1).
  Catalogue({0x20, 0}, 1073741823);
  // A plain file named FILE, so that A:\FILE\SUB cannot be made.
  temp.Write("FILE", "in the way");
  prompts.OverviewEnds(cmOK, Directories({"A:\\HIDDEN", "A:\\SHOWN"}));
  prompts.OverviewEnds(cmOK, Directories({"A:\\FILE\\SUB", "A:\\SHOWN"}));
  prompts.Answer(cmOK);     // not enough space
  prompts.Answer(cmRetry);  // a file is in the way: enter again
  prompts.OverviewEnds(cmCancel);
  EXPECT_FALSE(ShowOverview(installer.change(), installer.startup, installer.package, installer.run));
  // The dialog runs three times: two runs are turned back by the checks, and the third is
  // cancelled.
  EXPECT_EQ(prompts.overview_runs, 3);
  ASSERT_EQ(prompts.boxes.size(), 2u);
  // The space of the whole selection is asked for on the first shown entry's drive.
  EXPECT_NE(prompts.boxes[0].text.find("2048.00 MB"), std::string::npos);
  // The refused first run made none of its directories.
  EXPECT_FALSE(Exists("SHOWN"));
  EXPECT_NE(prompts.boxes[1].text.find("A:\\FILE"), std::string::npos);
}

TEST_F(ShowOverviewTest, SpaceCheckSwitchedOff) {
  // The check is switched off in two ways: the /f argument, or the message catalogue entry 34
  // being present.
  const std::vector<std::string> no_check[] = {{"/f"}, {}};
  for (int i = 0; i < 2; ++i) {
    prompts = {};
    installer.startup.arguments = no_check[i];
    installer.messages.catalog.loaded = true;
    installer.messages.catalog.entries = {};
    if (i == 1) installer.messages.catalog.entries.push_back({34, ""});
    // 2147483647 bytes is more than the host ever reports free, so a running check would refuse.
    Catalogue({0}, 2147483647);
    // Each case uses its own directory, so the second run does not meet the first run's directory,
    // which would be asked about.
    prompts.OverviewEnds(cmOK, Directories({"A:\\BIG" + std::to_string(i)}));
    EXPECT_TRUE(ShowOverview(installer.change(), installer.startup, installer.package, installer.run)) << i;
    // No boxes means neither a space question nor an existing-directory question was asked.
    EXPECT_TRUE(prompts.boxes.empty()) << i;
  }
}

}  // namespace
}  // namespace korvant
