#include "engine/overview_rows.h"

#include <map>

#include <gtest/gtest.h>

#include "support/installer_pieces.h"

namespace korvant {
namespace {

// The controls of the rows as plain values, with what the logic did to them.
class FakeControls : public OverviewControls {
 public:
  struct Row {
    bool has_check_box = true;
    bool checked = true;
    bool has_line = true;
    std::string text;
    bool shown = true;
    int text_sets = 0;
  };

  bool HasCheckBox(uint8_t row) const override { return rows.at(row).has_check_box; }
  bool CheckBoxChecked(uint8_t row) const override { return rows.at(row).checked; }
  void SetCheckBox(uint8_t row, bool checked) override { rows.at(row).checked = checked; }
  bool HasDirLine(uint8_t row) const override { return rows.at(row).has_line; }
  std::string DirLineText(uint8_t row) const override { return rows.at(row).text; }
  void SetDirLineText(uint8_t row, std::string_view text) override {
    rows.at(row).text = text;
    ++rows.at(row).text_sets;
  }
  void ShowRow(uint8_t row, bool shown) override { rows.at(row).shown = shown; }
  void SetTotalText(const std::string& text) override { total = text; }

  std::map<uint8_t, Row> rows;
  std::string total;
};

struct EntryFields {
  const char* name;
  const char* dir;
  const char* condition = "";
  uint8_t flags = 0;
  int32_t size = 0;
  uint8_t flags2 = 0;
};

class OverviewRowsTest : public ::testing::Test {
 protected:
  OverviewRowsTest() : installer(DriveMap{}) {}

  // Loads the entries as a catalogue, assigns the rows, builds the controls as the dialog
  // does and makes the first pass.
  void Open(std::initializer_list<EntryFields> entries_given) {
    BlockCatalogue& catalogue = installer.startup.block_catalogue.emplace();
    for (const EntryFields& given : entries_given) {
      CatalogueEntry& entry = catalogue.entries.emplace_back();
      entry.name = given.name;
      entry.title = given.name;
      entry.default_dir = given.dir;
      entry.condition = given.condition;
      entry.flags = given.flags;
      entry.flags2 = given.flags2;
      entry.size = given.size;
    }
    shown = ResetOverviewEntries(catalogue, installer.startup.platform_kind);
    AssignOverviewRows(catalogue, installer.startup.platform_kind);
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
      const CatalogueEntry& entry = catalogue.entries[i];
      if (entry.head != i) continue;
      FakeControls::Row& row = controls.rows[entry.row];
      row.has_check_box = (entry.flags & kBlockNoSkipButton) == 0;
      row.has_line = (entry.flags2 & kBlockNoDirInput) == 0;
      row.text = entry.default_dir.str();
    }
    if (shown > 0) RecomputeOverview({*installer.startup.block_catalogue, installer.startup.platform_kind, installer.messages}, controls, 1, 1, {}, false);
  }

  // The user presses a row's check box.
  void Toggle(uint8_t row) {
    FakeControls::Row& controls_row = controls.rows.at(row);
    controls_row.checked = !controls_row.checked;
    RecomputeOverview({*installer.startup.block_catalogue, installer.startup.platform_kind, installer.messages}, controls, row, controls_row.checked ? 1 : 0, {}, true);
  }

  CatalogueEntry& Entry(std::size_t index) { return installer.startup.block_catalogue->entries.at(index); }
  int32_t Selected() const { return installer.startup.block_catalogue->selected_size; }

  testing::InstallerPieces installer;
  FakeControls controls;
  int shown = 0;
};

TEST_F(OverviewRowsTest, RowsAndHeadsFollowTheShownEntries) {
  installer.startup.platform_kind = 0;
  Open({{"PRE", "C:\\PRE", "", 0x20, 1},
        {"BASE", "C:\\BASE", "", 0, 2},
        {"MORE", "C:\\MORE", "", 0x20, 4},
        {"WIN", "C:\\WIN", "", 0, 8, /*flags2=*/0x04},  // only under Windows: not shown on plain DOS
        {"DOC", "C:\\DOC", "", 0, 16}});
  EXPECT_EQ(shown, 2);
  struct Expected { uint8_t row, head; };
  const Expected expected[] = {{0, kNoHead}, {1, 1}, {1, 1}, {1, 1}, {2, 4}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Entry(i).row, expected[i].row) << i;
    EXPECT_EQ(Entry(i).head, expected[i].head) << i;
  }
  // The platform test makes WIN not selected, the others are.
  EXPECT_EQ(Entry(3).value, 0);
  EXPECT_EQ(Selected(), 1 + 2 + 4 + 16);
}

// The dialog gets a row for each shown entry only, with the controls its flags allow.
TEST_F(OverviewRowsTest, TheDialogIsBuiltFromTheShownEntries) {
  Open({{"PRE", "C:\\PRE", "", 0x20, 1},
        {"BASE", "C:\\BASE", "", kBlockDirFixed, 2048},
        {"MORE", "C:\\MORE", "", 0x20, 4},
        {"LOCKED", "D:\\L", "", kBlockNoSkipButton, 1048576, kBlockNoDirInput}});
  Entry(3).value = 0;
  OverviewContent content = BuildOverviewContent({*installer.startup.block_catalogue, installer.startup.platform_kind, installer.messages});
  ASSERT_EQ(content.rows.size(), 2u);
  const OverviewRow& base = content.rows[0];
  EXPECT_EQ(base.title, "BASE");
  EXPECT_EQ(base.size_text, "     2 kB");
  EXPECT_TRUE(base.has_check_box);
  EXPECT_TRUE(base.checked);
  EXPECT_TRUE(base.has_dir_line);
  EXPECT_EQ(base.dir_text, "C:\\BASE");
  EXPECT_EQ(base.dir_line_mode, kBlockDirFixed);
  const OverviewRow& locked = content.rows[1];
  EXPECT_EQ(locked.title, "LOCKED");
  EXPECT_EQ(locked.size_text, "  1024 kB");
  EXPECT_FALSE(locked.has_check_box);
  EXPECT_FALSE(locked.checked);
  EXPECT_FALSE(locked.has_dir_line);
  EXPECT_EQ(content.total_text, OverviewTotalText(installer.messages, Selected()));
}

TEST_F(OverviewRowsTest, DirectoriesFromReferencesAndThePreviousDirectory) {
  Open({{"BASE", "C:\\APP"},
        {"DATA", "{BASE}\\DATA"},
        {"DOC", "D:\\DOC", "", 0x04},      // the drive of the previous directory
        {"SAME", "E:\\IGNORED", "", 0x08},  // the previous directory itself
        {"FIXED", "F:\\FIXED", "", 0x01},   // not passed on
        {"NEXT", "G:\\X", "", 0x08},
        {"LATER", "{ZZZ}\\X"},              // ZZZ comes later: not resolved
        {"ZZZ", "Z:\\Z"}});
  const char* expected[] = {"C:\\APP", "C:\\APP\\DATA", "C:\\DOC", "C:\\DOC",
                            "F:\\FIXED", "C:\\DOC", "{ZZZ}\\X", "Z:\\Z"};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(Entry(i).dir.str(), expected[i]) << i;
    EXPECT_EQ(controls.rows.at(static_cast<uint8_t>(i + 1)).text, expected[i]) << i;
  }
  // A new directory in the first row reaches every row that derives from it.
  RecomputeOverview({*installer.startup.block_catalogue, installer.startup.platform_kind, installer.messages}, controls, 1, 2, "X:\\NEW", true);
  EXPECT_EQ(Entry(1).dir.str(), "X:\\NEW\\DATA");
  EXPECT_EQ(controls.rows.at(2).text, "X:\\NEW\\DATA");
  // Rows above the changed one stay as they are.
  controls.rows.at(1).text = "Y:\\TYPED";
  RecomputeOverview({*installer.startup.block_catalogue, installer.startup.platform_kind, installer.messages}, controls, 2, 2, {}, true);
  EXPECT_EQ(Entry(0).dir.str(), "X:\\NEW");
}

TEST_F(OverviewRowsTest, UncheckingHidesDependentRowsAndLowersTheTotal) {
  Open({{"BASE", "C:\\APP", "", 0, 1048576},
        {"BASEMORE", "C:\\APP\\MORE", "", 0x20, 1024},     // follows its row
        {"DOC", "C:\\DOC", "BASE", 0, 2048},               // depends on BASE
        {"DOCMORE", "C:\\DOC\\M", "", 0x30, 4096},          // 0x30: decides on its own
        {"TOOLS", "C:\\TOOLS", "", 0, 8192},               // no condition
        {"AUTO", "C:\\AUTO", "NOT BASE", kBlockNoSkipButton, 16}});  // no check box
  // The first pass hides nothing and leaves the total line alone.
  EXPECT_TRUE(controls.rows.at(2).shown);
  EXPECT_TRUE(controls.total.empty());
  EXPECT_EQ(Entry(5).value, 0);  // NOT BASE fails, yet the row stays until a change
  EXPECT_TRUE(controls.rows.at(4).shown);
  EXPECT_EQ(Selected(), 1048576 + 1024 + 2048 + 4096 + 8192);

  Toggle(1);
  EXPECT_EQ(Entry(0).value, 0);
  EXPECT_EQ(Entry(1).value, 0);                // the hidden entry follows its row
  EXPECT_EQ(Entry(2).value, 0);                // DOC's condition fails
  EXPECT_FALSE(controls.rows.at(2).shown);
  EXPECT_FALSE(controls.rows.at(2).checked);
  EXPECT_EQ(Entry(3).value, 1);                // 0x30 is not tied to its predecessor
  EXPECT_EQ(Entry(4).value, 1);
  EXPECT_TRUE(controls.rows.at(3).shown);
  EXPECT_EQ(Entry(5).value, 1);                // NOT BASE now holds
  EXPECT_TRUE(controls.rows.at(4).shown);
  EXPECT_EQ(Selected(), 4096 + 8192 + 16);
  EXPECT_EQ(controls.total, "Celkem:   0.0 MB");

  Toggle(1);
  EXPECT_EQ(Entry(2).value, 1);
  EXPECT_TRUE(controls.rows.at(2).shown);
  EXPECT_TRUE(controls.rows.at(2).checked);
  EXPECT_EQ(Entry(5).value, 0);
  EXPECT_FALSE(controls.rows.at(4).shown);
  EXPECT_EQ(controls.total, "Celkem:   1.0 MB");
}

TEST_F(OverviewRowsTest, TheUsersChoiceWinsOnlyWithoutACondition) {
  Open({{"BASE", "C:\\APP"},
        {"TOOLS", "C:\\TOOLS"},
        {"TOOLSMORE", "C:\\TOOLS\\M", "", 0x20, 100},
        {"DOC", "C:\\DOC", "BASE"}});
  Toggle(2);  // TOOLS off
  EXPECT_EQ(Entry(2).value, 0);
  // The user unchecks DOC, but DOC's condition decides at the next change above it.
  Toggle(3);
  EXPECT_EQ(Entry(3).value, 0);
  Toggle(1);
  Toggle(1);
  EXPECT_EQ(Entry(3).value, 1);
  EXPECT_TRUE(controls.rows.at(3).checked);
  // TOOLS stays off, and so does the entry hidden behind it.
  EXPECT_EQ(Entry(1).value, 0);
  EXPECT_FALSE(controls.rows.at(2).checked);
  EXPECT_TRUE(controls.rows.at(2).shown);
  EXPECT_EQ(Entry(2).value, 0);
}

TEST_F(OverviewRowsTest, ATypedDirectoryIsKeptWhenARowAboveChanges) {
  Open({{"BASE", "C:\\APP"}, {"TOOLS", "C:\\TOOLS"}});
  controls.rows.at(2).text = "D:\\MINE";
  RecomputeOverview({*installer.startup.block_catalogue, installer.startup.platform_kind, installer.messages}, controls, 2, 1, {}, true);
  EXPECT_EQ(Entry(1).dir.str(), "D:\\MINE");
  Toggle(1);
  EXPECT_EQ(Entry(1).dir.str(), "D:\\MINE");
  EXPECT_EQ(controls.rows.at(2).text, "D:\\MINE");
}

TEST_F(OverviewRowsTest, RowsWithoutLineOrCheckBox) {
  Open({{"BASE", "C:\\APP"},
        {"HIDDENDIR", "{BASE}\\SUB", "", 0, 0, kBlockNoDirInput},
        {"FOLLOW", "C:\\X", "BASE", kBlockNoSkipButton}});
  EXPECT_EQ(Entry(1).dir.str(), "C:\\APP\\SUB");
  EXPECT_EQ(controls.rows.at(2).text_sets, 0);
  Toggle(1);
  EXPECT_EQ(Entry(2).value, 0);
  EXPECT_FALSE(controls.rows.at(3).shown);
  // A state of 2 keeps the selection of a row without a check box.
  RecomputeOverview({*installer.startup.block_catalogue, installer.startup.platform_kind, installer.messages}, controls, 3, 2, {}, true);
  EXPECT_EQ(Entry(2).value, 0);
}

TEST(OverviewTextsTest, SizesAndTotals) {
  Messages messages;
  EXPECT_EQ(OverviewSizeText(1536), "     1 kB");
  EXPECT_EQ(OverviewSizeText(0), "     0 kB");
  EXPECT_EQ(OverviewSizeText(1023999999), "999999 kB");
  EXPECT_EQ(OverviewTotalText(messages, 1048576 + 524288), "Celkem:   1.5 MB");
  EXPECT_EQ(OverviewTotalText(messages, 2147483647), "Celkem:2048.0 MB");
}

}  // namespace
}  // namespace korvant
