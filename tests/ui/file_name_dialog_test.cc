/*
 * Drives AskFileName through scripted sessions and checks three things: the dialog's layout, the
 * command it returns, and whether the caller's name is overwritten. ScriptedScreen plays a script
 * of expects, snapshots and keys, while Run executes the dialog and hands back its result. The
 * name is passed by reference, so only the accepting answer changes it. The last test calls
 * ScreenPrompts directly and reads the backend's suspend and resume counters.
 */
#include "ui/file_name_dialog.h"

#include <gtest/gtest.h>

#include "startup/user_prompts.h"
#include "support/scripted_screen.h"
#include "ui/screen_prompts.h"

namespace korvant {
namespace {

// F1 and Esc come after the snapshot, so the snapshot shows the dialog's first state. The cancel
// then leaves name as it was.
TEST(FileNameDialogTest, PlaceTextsAndButtons) {
  ScriptedScreen screen(R"(
    expect START.BAT
    snapshot dialog
    key F1
    key Esc
  )");
  std::string name = "START.BAT";
  EXPECT_EQ(screen.Run([&] { return AskFileName(screen.ui(), "Program", name); }), cmCancel);
  EXPECT_EQ(name, "START.BAT");
  const ScreenBuffer& dialog = screen.Snapshot("dialog");
  // Columns 10 to 69, rows 10 to 18, whatever the banner.
  EXPECT_EQ(dialog.Text(10, 10, 1), "╔");
  EXPECT_EQ(dialog.Text(69, 18, 1), "╝");
  // The title is searched for with its surrounding blanks, as the frame draws it on the top row.
  EXPECT_NE(dialog.RowText(10).find(" Program "), std::string::npos);
  EXPECT_EQ(dialog.Text(13, 12, 6), "Jméno:");
  EXPECT_EQ(dialog.Text(23, 12, 9), "START.BAT");
  EXPECT_NE(dialog.RowText(16).find("ESC-přerušení instalace"), std::string::npos);
  EXPECT_NE(dialog.RowText(16).find("Vynechat"), std::string::npos);
  EXPECT_NE(dialog.RowText(16).find("OK"), std::string::npos);
  // Without a help text there is no help button (and F1 did nothing).
  EXPECT_EQ(dialog.RowText(14).find("Pomoc"), std::string::npos);
}

TEST(FileNameDialogTest, Answers) {
  struct Case {
    const char* script;
    uint16_t result;
    const char* name;
  };
  // Only cmOK writes the typed text back; Alt-V or Esc after typing NEW.BAT still leaves
  // START.BAT. Typing after Alt-J or Tab replaces the whole name rather than appending to it.
  const Case cases[] = {
      {"key Enter", cmOK, "START.BAT"},
      {"key Alt-J\ntype NEW.BAT\nkey Enter", cmOK, "NEW.BAT"},
      {"key Tab\ntype ABCDEFGHIJKLMNOP.BAT\nkey Enter", cmOK, "ABCDEFGHIJKLMNOP.BAT"},  // the caller cuts
      {"key Alt-J\ntype NEW.BAT\nkey Alt-V", cmSkip, "START.BAT"},
      {"key Alt-J\ntype NEW.BAT\nkey Esc", cmCancel, "START.BAT"},
  };
  for (const Case& c : cases) {
    // The leading expect holds the keys back until the dialog shows the name.
    ScriptedScreen screen(std::string("expect START.BAT\n") + c.script);
    std::string name = "START.BAT";
    EXPECT_EQ(screen.Run([&] { return AskFileName(screen.ui(), "Program", name); }), c.result) << c.script;
    EXPECT_EQ(name, c.name) << c.script;
  }
}

// Alt-P opens the help over the dialog, and Esc returns to it with the name still shown, before
// Alt-V answers cmSkip.
TEST(FileNameDialogTest, HelpButtonWithAHelpText) {
  ScriptedScreen screen(R"(
    expect Pomoc
    key Alt-P
    expect Nápověda k instalaci
    expect <ESC> ukončení nápovědy
    key Esc
    expect START.BAT
    key Alt-V
  )");
  screen.help_text() = Cp852Literal("Nápověda k instalaci");
  std::string name = "START.BAT";
  EXPECT_EQ(screen.Run([&] { return AskFileName(screen.ui(), "Program", name); }), cmSkip);
}

TEST(FileNameDialogTest, ScreenHandedOverAndTakenBack) {
  ScriptedScreen screen("");
  UserPrompts* slot = nullptr;
  ScreenPrompts prompts(screen.ui(), slot);
  prompts.SuspendScreen();
  EXPECT_EQ(screen.backend().suspend_count(), 1);
  EXPECT_EQ(screen.backend().resume_count(), 0);
  prompts.ResumeScreen();
  EXPECT_EQ(screen.backend().resume_count(), 1);
}

}  // namespace
}  // namespace korvant
