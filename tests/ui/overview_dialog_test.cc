/*
 * Tests the installation overview: LayoutOverview's height and spacing for a given number of rows,
 * and ShowOverview as reached by F3 from the desktop. Package builds a package from Row
 * descriptions. OverviewRun's runner calls ShowOverview with the installer's pieces and records
 * the answer. Script wraps each test's dialog steps between F3 on the desktop and Alt-X
 * afterwards. The checks cover the drawn rows, rows hidden when the block named in their condition
 * is unticked, a typed drive letter spreading, and edited directories being created on OK. They
 * also cover the confirmation and the step check box, the free-space check, empty selections and
 * help.
 */
#include "ui/overview_dialog.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/overview.h"
#include "support/shell_fixture.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::ShellFixture;

// Every field has a default, so brace lists may give only the leading ones: {"BASE", "C:\\APP",
// 1536} leaves condition empty and both flags 0.
struct Row {
  std::string name = {};
  std::string dir = {};
  int32_t size = 0;
  std::string condition = {};
  uint8_t flags = 0;
  uint8_t flags2 = 0;
};

// A package whose catalogue lists the rows (titles "Blok NAME"); the blocks hold no files.
PackageModel Package(const std::vector<Row>& rows, bool help = false) {
  PackageModel model;
  for (const Row& row : rows) {
    BlockModel& block = model.blocks.emplace_back();
    block.title = "Blok " + row.name;
    block.name = row.name;
    block.target_dir = row.dir;
    block.condition = row.condition;
    block.flags = row.flags;
    block.flags2 = row.flags2;
    // catalogue.size is the number of bytes the overview row shows and adds into the total.
    block.catalogue.size = row.size;
  }
  if (help) model.help.text = "Pomocny text";
  return model;
}

// Stands in for the installation run: shows the overview, remembers what it decided and
// leaves the user on the desktop.
struct OverviewRun {
  // Stays empty unless the runner called ShowOverview, so a false answer can be told apart from no
  // call at all.
  std::optional<bool> result;
  InstallationRunner Runner(testing::InstallerPieces& installer) {
    return [this, &installer] {
      result = ShowOverview(installer.change(), installer.startup, installer.package, installer.run);
      return RunEnding::kStay;
    };
  }
};

// The whole overview session: F3, the script's steps in the dialog, Alt-X on the desktop.
std::string Script(std::string_view steps) {
  return "expect F3 Instalace\nkey F3\nexpect Celkový přehled instalace\n" + std::string(steps) +
         "\nexpect F3 Instalace\nkey Alt-X\n";
}

// Assumes the run left a block catalogue; at() throws std::out_of_range for an index past its
// entries.
CatalogueEntry& Entry(ShellFixture& shell, std::size_t i) {
  return shell.installer.startup.block_catalogue->entries.at(i);
}

TEST(OverviewLayoutTest, HeightsAndSpacing) {
  struct Case { int shown, height, top_gap, spacing; };
  // The cases encode the layout. Up to 10 rows use spacing 2 and height 2 * shown + 5, so 5 rows
  // give 15. From 11 rows spacing drops to 1 and height is shown + 6, so 11 give 17. Nineteen rows
  // reach the 25-row cap, and from 20 rows the top gap drops to 0 to fit.
  for (const Case& c : {Case{0, 5, 1, 2}, Case{1, 7, 1, 2}, Case{5, 15, 1, 2}, Case{10, 25, 1, 2},
                        Case{11, 17, 1, 1}, Case{19, 25, 1, 1}, Case{20, 25, 0, 1},
                        Case{21, 25, 0, 1}}) {
    OverviewLayout layout = LayoutOverview(c.shown);
    EXPECT_EQ(layout.height, c.height) << c.shown;
    EXPECT_EQ(layout.top_gap, c.top_gap) << c.shown;
    EXPECT_EQ(layout.row_spacing, c.spacing) << c.shown;
  }
}

TEST(OverviewDialogTest, FiveEntries) {
  ShellFixture shell(Script("snapshot five\nkey Esc"));
  // {BASE} is replaced by block BASE's directory, while {NOBODY} names no block and stays as
  // written. FIXED's flags 0x10 and NOLINE's flags2 0x02 are the rows that later lack a check box
  // and a directory line.
  shell.Pack(Package({{"BASE", "C:\\APP", 1536},
                      {"DATA", "{BASE}\\DATA", 523264},
                      {"DOC", "{NOBODY}\\DOC", 1048576},
                      {"FIXED", "C:\\FIX", 0, "", 0x10},
                      {"NOLINE", "C:\\NOLINE", 0, "", 0, 0x02}},
                     /*help=*/true));
  shell.StartUp();
  OverviewRun run;
  shell.RunApp(run.Runner(shell.installer));
  EXPECT_EQ(run.result, false);
  const ScreenBuffer& screen = shell.Snapshot("five");
  // Height 15 from row 5: the frame on rows 5 and 19, the rows on dialog lines 2 to 10.
  EXPECT_EQ(screen.Text(0, 5, 1), "╔");
  EXPECT_EQ(screen.Text(79, 19, 1), "╝");
  EXPECT_NE(screen.RowText(5).find(" Celkový přehled instalace "), std::string::npos);
  const int rows[] = {7, 9, 11, 13, 15};
  const char* dirs[] = {"C:\\APP", "C:\\APP\\DATA", "{NOBODY}\\DOC", "C:\\FIX", ""};
  // Sizes are bytes over 1024 with the fraction dropped, right-aligned in 9 cells: 1536 shows as 1
  // and 523264 as 511.
  const char* sizes[] = {"     1 kB", "   511 kB", "  1024 kB", "     0 kB", "     0 kB"};
  const char* names[] = {"BASE", "DATA", "DOC", "FIXED", "NOLINE"};
  for (int i = 0; i < 5; ++i) {
    const int y = rows[i];
    EXPECT_EQ(screen.Text(3, y, 3), i == 3 ? "   " : "[X]") << i;
    EXPECT_EQ(screen.Text(8, y, 5 + std::string(names[i]).size()), "Blok " + std::string(names[i])) << i;
    EXPECT_EQ(screen.Text(40, y, std::string(dirs[i]).size()), dirs[i]) << i;
    EXPECT_EQ(screen.Text(70, y, 9), sizes[i]) << i;
    EXPECT_EQ(screen.Text(1, y - 1, 78), std::string(78, ' ')) << i;  // a blank line between
  }
  EXPECT_EQ(screen.Text(39, 15, 30), std::string(30, ' '));  // no directory line
  // 1536 + 523264 + 1048576 + 0 + 0 = 1573376 bytes, about 1.50 MB, shown with one decimal.
  EXPECT_EQ(screen.Text(2, 17, 16), "Celkem:   1.5 MB");
  EXPECT_EQ(screen.Text(2, 18, 13), " [ ] Krokovat");
  EXPECT_EQ(screen.Text(23, 17, 23), "ESC-přerušení instalace");
  EXPECT_EQ(screen.Text(54, 17, 5), "Pomoc");
  EXPECT_EQ(screen.Text(71, 17, 2), "OK");
}

TEST(OverviewDialogTest, TwentyOneEntriesFillTheScreenAndTwentyTwoGetNone) {
  std::vector<Row> rows;
  for (int i = 1; i <= 21; ++i) rows.push_back({"B" + std::to_string(i), "C:\\B" + std::to_string(i)});
  {
    ShellFixture shell(Script("snapshot full\nkey Esc"));
    shell.Pack(Package(rows));
    shell.StartUp();
    OverviewRun run;
    shell.RunApp(run.Runner(shell.installer));
    const ScreenBuffer& screen = shell.Snapshot("full");
    EXPECT_EQ(screen.Text(0, 0, 1), "╔");
    // Titles are compared over 8 cells, so one-digit names carry a trailing blank.
    for (int i = 1; i <= 21; ++i) EXPECT_EQ(screen.Text(8, i, 8), "Blok B" + std::to_string(i) + (i < 10 ? " " : "")) << i;
    EXPECT_EQ(screen.Text(2, 22, 7), "Celkem:");
    // No help text: the buttons move right.
    EXPECT_EQ(screen.Text(31, 22, 23), "ESC-přerušení instalace");
    EXPECT_EQ(screen.Text(64, 22, 2), "OK");
  }
  // With 22 rows the overview never opens. The script goes straight from F3 back to the desktop,
  // the answer is false, and the block catalogue is dropped.
  rows.push_back({"B22", "C:\\B22"});
  ShellFixture shell("expect F3 Instalace\nkey F3\nexpect F3 Instalace\nkey Alt-X\n");
  shell.Pack(Package(rows));
  shell.StartUp();
  OverviewRun run;
  shell.RunApp(run.Runner(shell.installer));
  EXPECT_EQ(run.result, false);
  EXPECT_FALSE(shell.installer.startup.block_catalogue.has_value());
}

TEST(OverviewDialogTest, UncheckingHidesDependentRowsAndLowersTheTotal) {
  // The focus starts on OK; Tab reaches the first check box.
  ShellFixture shell(Script(R"(
    key Tab Space
    snapshot unchecked
    key Space
    snapshot checked
    key Esc
  )"));
  // DOC and AUTO have condition BASE; FREE has none and keeps its tick whatever BASE does.
  shell.Pack(Package({{"BASE", "C:\\APP", 1048576},
                      {"DOC", "C:\\DOC", 524288, "BASE"},
                      {"AUTO", "C:\\AUTO", 0, "BASE", 0x10},
                      {"FREE", "C:\\FREE", 1024}}));
  shell.StartUp();
  OverviewRun run;
  shell.RunApp(run.Runner(shell.installer));
  const ScreenBuffer& unchecked = shell.Snapshot("unchecked");
  // Height 4 + 2 + 3 = ... 4 rows: 8 + 2 + 3 = 13 high from row 6; rows on 8, 10, 12, 14.
  EXPECT_EQ(unchecked.Text(3, 8, 3), "[ ]");
  EXPECT_EQ(unchecked.Text(3, 10, 3), "   ");      // DOC's check box hidden
  EXPECT_EQ(unchecked.Text(40, 10, 6), "      ");  // and its line
  EXPECT_EQ(unchecked.Text(8, 10, 8), "Blok DOC");  // the title stays
  EXPECT_EQ(unchecked.Text(40, 12, 6), "      ");
  EXPECT_EQ(unchecked.Text(3, 14, 3), "[X]");
  // Only FREE's 1024 bytes are left, under 0.05 MB, so the total shows 0.0.
  EXPECT_EQ(unchecked.Text(2, 16, 16), "Celkem:   0.0 MB");
  const ScreenBuffer& checked = shell.Snapshot("checked");
  EXPECT_EQ(checked.Text(3, 10, 3), "[X]");
  EXPECT_EQ(checked.Text(40, 10, 6), "C:\\DOC");
  EXPECT_EQ(checked.Text(40, 12, 7), "C:\\AUTO");
  // Ticking BASE again brings back 1048576 + 524288 + 1024 = 1573888 bytes, 1.5 MB; AUTO adds
  // nothing.
  EXPECT_EQ(checked.Text(2, 16, 16), "Celkem:   1.5 MB");
}

TEST(OverviewDialogTest, ADriveLetterTypedSpreadsAtOnce) {
  // BASE may only change its drive; DATA takes the drive of the previous directory.
  ShellFixture shell(Script(R"(
    key Tab Tab
    type d
    snapshot typed
    key Tab Tab
    type x
    snapshot refused
    key Esc
  )"));
  // Two rows give a 9-row box centred at (25 - 9) / 2 = 8, which is why the rows sit on 10 and 12.
  shell.Pack(Package({{"BASE", "C:\\APP", 0, "", 0x02}, {"DATA", "C:\\DATA", 0, "", 0x05}}));
  shell.StartUp();
  OverviewRun run;
  shell.RunApp(run.Runner(shell.installer));
  const ScreenBuffer& typed = shell.Snapshot("typed");
  // Two rows, 9 high from row 8: the rows on 10 and 12.
  EXPECT_EQ(typed.Text(40, 10, 6), "d:\\APP");
  EXPECT_EQ(typed.Text(40, 12, 7), "d:\\DATA");
  // DATA's directory cannot be changed at all.
  EXPECT_EQ(shell.Snapshot("refused").Text(40, 12, 7), "d:\\DATA");
}

TEST(OverviewDialogTest, AnEditedDirectoryIsTakenOnOkAndInstalled) {
  // Tab Tab reaches BASE's directory field and End moves past C:\APP, so typing 2 makes it
  // C:\APP2.
  ShellFixture shell(Script(R"(
    key Tab Tab End
    type 2
    key Enter
    expect Opravdu instalovat ?
    key Enter
  )"));
  shell.Pack(Package({{"BASE", "C:\\APP", 100}, {"DATA", "{BASE}\\DATA", 100}}));
  shell.StartUp();
  OverviewRun run;
  shell.RunApp(run.Runner(shell.installer));
  EXPECT_EQ(run.result, true);
  EXPECT_EQ(Entry(shell, 0).dir.str(), "C:\\APP2");
  // DATA's {BASE} is resolved after the edit, so it follows BASE to C:\APP2\DATA, and that
  // directory is created under the fixture's c folder.
  EXPECT_EQ(Entry(shell, 1).dir.str(), "C:\\APP2\\DATA");
  EXPECT_TRUE(std::filesystem::is_directory(shell.temp.path() / "c" / "APP2" / "DATA"));
  // The total is the two 100-byte catalogue sizes.
  EXPECT_EQ(shell.installer.package.overall_total, 200);
}

TEST(OverviewDialogTest, SwitchedOffMessagesAndTheStepCheckBox) {
  struct Case {
    const char* catalogue;
    const char* script;
    bool step_mode;
  };
  // In the first case, Shift-Tab twice from OK reaches the step check box and Space ticks it
  // before Enter. In the second, listing entries 16 and 19 with no text removes both the question
  // and the check box.
  const Case cases[] = {
      // With the question and the step check box, checked.
      {"", "key Shift-Tab Shift-Tab Space Tab Tab Enter\nexpect Opravdu instalovat ?\nkey Enter", true},
      // Without them: Enter installs at once, StepMode stays false.
      {" 16\r\n 19\r\n", "snapshot plain\nkey Enter", false},
  };
  for (const Case& c : cases) {
    ShellFixture shell(Script(c.script));
    shell.Pack(Package({{"BASE", "C:\\APP", 100}}));
    shell.temp.Write("KORVANT.MSG", c.catalogue);
    shell.StartUp();
    OverviewRun run;
    shell.RunApp(run.Runner(shell.installer));
    EXPECT_EQ(run.result, true) << c.catalogue;
    EXPECT_EQ(shell.installer.run.step_mode, c.step_mode) << c.catalogue;
  }
}

TEST(OverviewDialogTest, NotEnoughSpaceBringsTheDialogBack) {
  // 2 GiB cannot fit in what the host reports at most; with /F nobody asks.
  ShellFixture shell(Script(R"(
    key Enter
    expect Opravdu instalovat ?
    key Enter
    expect Pro instalaci je potřeba uvolnit 2048.00 MB
    key Enter
    expect Celkový přehled instalace
    key Esc
  )"));
  // 2147483647 / 1048576 = 2047.999…, which the message rounds to 2048.00 MB. After it, the
  // overview opens again and nothing is created.
  shell.Pack(Package({{"BASE", "C:\\APP", 2147483647}}));
  shell.StartUp();
  OverviewRun run;
  shell.RunApp(run.Runner(shell.installer));
  EXPECT_EQ(run.result, false);
  EXPECT_FALSE(std::filesystem::exists(shell.temp.path() / "c" / "APP"));

  // Both the /F switch and a catalogue listing entry 34 with no text let the same package through,
  // so the answer is true.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"/F"}, {}}) {
    ShellFixture unchecked(Script("key Enter\nexpect Opravdu instalovat ?\nkey Enter"));
    unchecked.Pack(Package({{"BASE", "C:\\APP", 2147483647}}));
    if (args.empty()) unchecked.temp.Write("KORVANT.MSG", " 34\r\n");
    unchecked.StartUp(args);
    OverviewRun quiet;
    unchecked.RunApp(quiet.Runner(unchecked.installer));
    EXPECT_EQ(quiet.result, true);
  }
}

TEST(OverviewDialogTest, NothingSelectedInstallsNothing) {
  struct Case { std::vector<Row> rows; const char* steps; };
  // An unticked only block and a package with no blocks both end with false after the
  // confirmation, and no directory is created.
  const Case cases[] = {
      {{{"BASE", "C:\\APP", 100}}, "key Tab Space Enter\nexpect Opravdu instalovat ?\nkey Enter"},
      {{}, "snapshot empty\nkey Enter\nexpect Opravdu instalovat ?\nkey Enter"},
  };
  for (const Case& c : cases) {
    ShellFixture shell(Script(c.steps));
    shell.Pack(Package(c.rows));
    shell.StartUp();
    OverviewRun run;
    shell.RunApp(run.Runner(shell.installer));
    EXPECT_EQ(run.result, false) << c.rows.size();
    EXPECT_FALSE(std::filesystem::exists(shell.temp.path() / "c" / "APP"));
  }
}

TEST(OverviewDialogTest, HelpOnF1AndTheHelpButton) {
  // F1 and the help button open the same help window, and Shift-Tab from OK lands on the button.
  // After each Esc the overview is still open, and the final Esc answers false.
  ShellFixture shell(Script(R"(
    key F1
    expect Text nápovědy    <ESC> konec
    expect Pomocny text
    key Esc
    key Shift-Tab Enter
    expect Pomocny text
    key Esc
    expect Celkový přehled instalace
    key Esc
  )"));
  shell.Pack(Package({{"BASE", "C:\\APP", 100}}, /*help=*/true));
  shell.StartUp();
  OverviewRun run;
  shell.RunApp(run.Runner(shell.installer));
  EXPECT_EQ(run.result, false);
}

}  // namespace
}  // namespace korvant
