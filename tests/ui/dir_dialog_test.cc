/*
 * Tests for the target directory dialog, driven by ScriptedScreen, which waits for expected text,
 * takes named snapshots and feeds keys and typing. Ask runs AskTargetDir inside the script and
 * returns both the answer and the directory as edited by the dialog. Positions are checked in
 * snapshot cells, and button faces are found from their green background. The second and third
 * fields of TargetDirQuestion select line modes and buttons; the fourth is the banner text and the
 * fifth a prompt shown below.
 */
#include "ui/dir_dialog.h"

#include <gtest/gtest.h>

#include "support/scripted_screen.h"
#include "text/cp852.h"
#include "ui/banner.h"

namespace korvant {
namespace {

// The button faces on a row: runs of green cells, as (first, last) screen columns.
std::vector<std::pair<int, int>> ButtonFaces(const ScreenBuffer& screen, int row) {
  std::vector<std::pair<int, int>> faces;
  for (int x = 0; x < kScreenWidth; ++x) {
    // A high nibble of 0x20 is the green background; adjacent green cells join into one face.
    if ((screen.at(x, row).attr & 0xF0) != 0x20) continue;
    if (!faces.empty() && faces.back().second == x - 1) {
      faces.back().second = x;
    } else {
      faces.push_back({x, x});
    }
  }
  return faces;
}

std::string Cp852(const char* utf8) { return *Utf8ToCp852(utf8); }

struct Asked {
  TargetDirAnswer answer;
  std::string directory;
};

Asked Ask(ScriptedScreen& screen, const TargetDirQuestion& question, std::string directory = "C:\\APP") {
  TargetDirAnswer answer = screen.Run([&] { return AskTargetDir(screen.ui(), question, directory); });
  return {answer, directory};
}

TEST(DirDialogTest, LayoutWithoutBanner) {
  ScriptedScreen screen("expect Adresář:\nsnapshot dialog\nkey Enter");
  TargetDirQuestion question{"Programy", 0, 0, "", ""};
  // Enter presses the default OK button and leaves the directory as passed in.
  Asked asked = Ask(screen, question);
  EXPECT_EQ(asked.answer, TargetDirAnswer::kOK);
  EXPECT_EQ(asked.directory, "C:\\APP");
  const ScreenBuffer& shot = screen.Snapshot("dialog");
  // Columns 10 to 69, rows 5 to 13.
  EXPECT_EQ(shot.Text(10, 5, 1), "╔");
  EXPECT_EQ(shot.Text(69, 13, 1), "╝");
  EXPECT_NE(shot.RowText(5).find("Programy"), std::string::npos);
  EXPECT_EQ(shot.Text(13, 7, 8), "Adresář:");
  EXPECT_EQ(shot.Text(25, 7, 6), "C:\\APP");  // the line starts at column 10 + 14
  // Buttons on rows 11 and 12: ESC at 12..38, Vynechat at 39..53, OK at 54..68 (shadows
  // included); no help text, no help button.
  auto faces = ButtonFaces(shot, 11);
  ASSERT_EQ(faces.size(), 3u) << shot.RowText(11);
  // Each face ends one column before the shadow that the column ranges above include.
  EXPECT_EQ(faces[0], std::make_pair(12, 37));
  EXPECT_EQ(faces[1], std::make_pair(39, 52));
  EXPECT_EQ(faces[2], std::make_pair(54, 67));
  EXPECT_NE(shot.RowText(11).find("ESC-přerušení instalace"), std::string::npos);
  EXPECT_NE(shot.RowText(11).find("Vynechat"), std::string::npos);
}

TEST(DirDialogTest, ThreeLineBannerPutsTheDialogOnRowFour) {
  ScriptedScreen screen("expect Adresář:\nsnapshot dialog\nkey Esc");
  BannerPanel banner(screen.ui());
  std::string text = Cp852("První řádek\rDruhý\rTřetí");
  banner.Show(text);
  TargetDirQuestion question{"Programy", 0, 0, text, ""};
  // Esc answers kStop.
  EXPECT_EQ(Ask(screen, question).answer, TargetDirAnswer::kStop);
  const ScreenBuffer& shot = screen.Snapshot("dialog");
  EXPECT_EQ(shot.Text(0, 0, 11), "První řádek");
  EXPECT_EQ(shot.Text(0, 2, 5), "Třetí");
  // The banner fills its rows to the last column with attribute 0x70.
  EXPECT_EQ(shot.at(79, 2).attr, 0x70);
  EXPECT_EQ(shot.Text(10, 4, 1), "╔");
  EXPECT_EQ(RunDialogTop(text, 5), 4);
  EXPECT_EQ(RunDialogTop(std::string(9, '\r'), 3), 8);
  // An empty banner keeps the given row.
  EXPECT_EQ(RunDialogTop("", 3), 3);
}

TEST(DirDialogTest, WithoutDirectoryLineOnlyButtons) {
  ScriptedScreen screen("expect Vynechat\nsnapshot dialog\nkey Enter");
  // A third field of 0x02 drops the directory line; the dialog shrinks to seven rows and the
  // buttons move up to row 9.
  TargetDirQuestion question{"Programy", 0, 0x02, "", ""};
  Asked asked = Ask(screen, question);
  EXPECT_EQ(asked.answer, TargetDirAnswer::kOK);
  EXPECT_EQ(asked.directory, "C:\\APP");
  const ScreenBuffer& shot = screen.Snapshot("dialog");
  EXPECT_EQ(shot.Text(69, 11, 1), "╝");  // 7 rows: 5 to 11
  EXPECT_EQ(shot.RowText(7).find("Adresář"), std::string::npos);
  EXPECT_EQ(ButtonFaces(shot, 9).size(), 3u);
}

TEST(DirDialogTest, NoSkipButtonLeavesOkInItsPlace) {
  ScriptedScreen screen("expect ESC-přerušení\nsnapshot dialog\nkey Alt-V Enter");
  // Without the skip button Alt-V does nothing and OK keeps its column.
  TargetDirQuestion question{"Programy", 0x10, 0, "", ""};
  EXPECT_EQ(Ask(screen, question).answer, TargetDirAnswer::kOK);
  auto faces = ButtonFaces(screen.Snapshot("dialog"), 11);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[1], std::make_pair(54, 67));
}

TEST(DirDialogTest, FixedDirectoryIgnoresTyping) {
  ScriptedScreen screen(R"(
    expect nelze změnit
    snapshot dialog
    key Tab
    type D:\X
    key Backspace Alt-V
  )");
  TargetDirQuestion question{"Programy", 0x01, 0, "", ""};
  Asked asked = Ask(screen, question);
  EXPECT_EQ(asked.answer, TargetDirAnswer::kSkip);  // the hot key is the button's before the line's
  EXPECT_EQ(asked.directory, "C:\\APP");
  EXPECT_EQ(screen.Snapshot("dialog").Text(22, 9, 12), "nelze změnit");

  // Typing into a fixed line and pressing Enter still returns the original directory.
  ScriptedScreen again("expect nelze změnit\nkey Tab\ntype X\nkey Enter");
  asked = Ask(again, question);
  EXPECT_EQ(asked.answer, TargetDirAnswer::kOK);
  EXPECT_EQ(asked.directory, "C:\\APP");
}

TEST(DirDialogTest, DriveOnlyNote) {
  ScriptedScreen screen("expect lze změnit pouze disk\nsnapshot dialog\nkey Tab\ntype d\nkey Enter");
  TargetDirQuestion question{"Programy", 0x02, 0, "", ""};
  // In drive-only mode the typed letter replaces the drive letter and keeps its case.
  Asked asked = Ask(screen, question);
  EXPECT_EQ(asked.directory, "d:\\APP");
  EXPECT_EQ(screen.Snapshot("dialog").Text(22, 9, 21), "lze změnit pouze disk");
}

TEST(DirDialogTest, SkipTakesTheEditedDirectory) {
  // Typing appends to the end of the line; two Shift-Tab presses move focus from the line to the
  // skip button, which Enter presses, returning the edited directory.
  ScriptedScreen screen("expect Adresář\nkey Tab\ntype \\NEW\nkey Shift-Tab Shift-Tab Enter");
  TargetDirQuestion question{"Programy", 0, 0, "", ""};
  Asked asked = Ask(screen, question);
  EXPECT_EQ(asked.answer, TargetDirAnswer::kSkip);
  EXPECT_EQ(asked.directory, "C:\\APP\\NEW");
}

TEST(DirDialogTest, LongPromptTextStandsBelowTheDialogInSevenRows) {
  ScriptedScreen screen("expect Adresář\nsnapshot dialog\nkey Enter");
  std::string prompt;
  for (int line = 1; line <= 15; ++line) prompt += (line > 1 ? "\r" : "") + std::string("Line ") + std::to_string(line + 10);
  TargetDirQuestion question{"Programy", 0, 0, "", prompt};
  EXPECT_EQ(Ask(screen, question).answer, TargetDirAnswer::kOK);
  const ScreenBuffer& shot = screen.Snapshot("dialog");
  // Width 7: x = 36, the viewer over columns 37 to 42, rows 16 to 22.
  EXPECT_EQ(shot.Text(37, 16, 6), "Line 1");
  // Row 22 shows the seventh of fifteen lines, so only seven rows are visible, and the viewer is
  // drawn with attribute 0x70.
  EXPECT_EQ(shot.Text(37, 22, 6), "Line 1");
  EXPECT_EQ(shot.at(37, 22).attr, 0x70);
  EXPECT_NE(shot.Text(37, 23, 6), "Line 1");
  // The viewer is six columns wide, so the seventh character is not shown in column 43.
  EXPECT_NE(shot.Text(43, 16, 1), "1");
  // Gone with the dialog.
  EXPECT_EQ(screen.Now().RowText(16).find("Line"), std::string::npos);
}

TEST(DirDialogTest, HelpByF1AndButtonOnlyWithAHelpText) {
  ScriptedScreen without("expect Adresář\nkey F1\nexpect Adresář\nkey Enter");
  TargetDirQuestion question{"Programy", 0, 0, "", ""};
  // Without a help text F1 does nothing and the dialog stays open.
  EXPECT_EQ(Ask(without, question).answer, TargetDirAnswer::kOK);

  ScriptedScreen with(R"(
    expect Pomoc
    snapshot dialog
    key F1
    expect <ESC> ukončení nápovědy
    expect Návod
    key Esc
    key Alt-P
    expect Návod
    key Esc Enter
  )");
  with.help_text() = Cp852("Návod");
  EXPECT_EQ(Ask(with, question).answer, TargetDirAnswer::kOK);
  auto faces = ButtonFaces(with.Snapshot("dialog"), 9);
  // With a help text the help button is the only face on row 9; F1 and Alt-P both open the help,
  // which Esc closes.
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0], std::make_pair(55, 66));  // (45, 4) to (58, 6) in the dialog
}

}  // namespace
}  // namespace korvant
