#include "ui/directory_input_line.h"

#include <gtest/gtest.h>

#include "views/window.h"
#include "support/scripted_screen.h"
#include "ui/controls.h"

namespace korvant {
namespace {

// Counts the hook calls, as the overview's line reacts to them.
class HookedLine : public DirectoryInputLine {
 public:
  using DirectoryInputLine::DirectoryInputLine;
  int editing = 0;
  int letters = 0;

 protected:
  void TextEditing() override { ++editing; }
  void DriveLetterTyped() override { ++letters; }
};

struct Typed {
  std::string text;
  int editing;
  int letters;
};

// A dialog with only the line, focused; Enter ends it.
Typed TypeInto(uint8_t mode, const std::string& keys) {
  ScriptedScreen screen("expect C:\\APP\n" + keys + "\nkey Enter\n");
  Dialog dialog(Rect(10, 5, 70, 10), "Test");
  auto* line = dialog.Insert(std::make_unique<HookedLine>(Rect(2, 2, 40, 3), mode));
  line->SetText("C:\\APP");
  Rect ok(44, 2, 56, 4);
  AddButton(dialog, ok, "OK", cmOK, bfDefault, 0, 0);
  dialog.SetCurrent(line);
  screen.Run([&] { return screen.app().ExecView(dialog); });
  return {line->text(), line->editing, line->letters};
}

TEST(DirectoryInputLineTest, ModesRestrictEditing) {
  struct Case {
    uint8_t mode;
    const char* keys;
    Typed expected;
  } cases[] = {
      // Free editing inserts at the end instead of replacing the selected text.
      {0x00, "type \\X", {"C:\\APP\\X", 2, 0}},
      {0x00, "key Backspace Backspace Home Delete", {":\\A", 3, 0}},
      {0x00, "key Home\ntype D", {"DC:\\APP", 1, 0}},
      // Fixed: nothing changes.
      {0x01, "type D\\X\nkey Backspace Home Delete", {"C:\\APP", 0, 0}},
      // Drive only: a letter replaces the drive letter, everything else is ignored.
      {0x02, "type d\nkey End\ntype E1\\\nkey Delete Backspace", {"E:\\APP", 0, 2}},
      {0x03, "type D", {"C:\\APP", 0, 0}},
  };
  for (const Case& c : cases) {
    Typed typed = TypeInto(c.mode, c.keys);
    EXPECT_EQ(typed.text, c.expected.text) << int(c.mode) << " " << c.keys;
    EXPECT_EQ(typed.editing, c.expected.editing) << int(c.mode) << " " << c.keys;
    EXPECT_EQ(typed.letters, c.expected.letters) << int(c.mode) << " " << c.keys;
  }
}

}  // namespace
}  // namespace korvant
