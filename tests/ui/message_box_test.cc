/*
 * Checks ShowMessageBox from several sides. It covers frame placement, text centring, and button
 * position, colour and focus. It also covers which command each key, click or flag combination
 * returns, the help button, button titles taken from the catalogue, and how oversized titles and
 * texts are clamped to the screen. Each case runs in a ScriptedScreen that waits for the box's
 * text before sending keys. Painted reads snapshot cells to locate a button face exactly.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/scripted_screen.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// Whether cells x0..x1 of row y are a button face (green) whose blanks have `attr`.
bool Painted(const ScreenBuffer& screen, int x0, int x1, int y, uint8_t attr) {
  // A cell belongs to the face when its background nibble matches attr's. Blank cells must match
  // attr entirely, which tells a focused face from a plain one, since the two differ only in the
  // foreground.
  for (int x = x0; x <= x1; ++x) {
    const Cell& cell = screen.at(x, y);
    if ((cell.attr & 0xF0) != (attr & 0xF0) || (cell.ch == ' ' && cell.attr != attr)) return false;
  }
  // The cells just outside must have another background, so the face is exactly x0..x1. x0 - 1 and
  // x1 + 1 must still be on screen.
  return (screen.at(x0 - 1, y).attr & 0xF0) != (attr & 0xF0) &&
         (screen.at(x1 + 1, y).attr & 0xF0) != (attr & 0xF0);
}

// Both share background 2 and differ only in the foreground nibble, which Painted sees through the
// blank cells.
constexpr uint8_t kButton = 0x20;
constexpr uint8_t kFocusedButton = 0x2F;

TEST(MessageBoxTest, YesNoBoxGeometryAndFocus) {
  ScriptedScreen screen(R"(
    expect 0123456789
    snapshot box
    key Esc
  )");
  // A yes/no box has no cancel button, yet Esc returns cmCancel.
  EXPECT_EQ(screen.Run([&] { return ShowMessageBox(screen.ui(), "Dotaz", "0123456789", mbYes | mbNo); }),
            cmCancel);
  // The 34-column box is centred: (80 - 34) / 2 = 23, ending at 23 + 33 = 56.
  const ScreenBuffer& box = screen.Snapshot("box");
  // Columns 23 to 56, rows 6 to 12.
  EXPECT_EQ(box.Text(23, 6, 1), "╔");
  EXPECT_EQ(box.Text(56, 6, 1), "╗");
  EXPECT_EQ(box.Text(23, 12, 1), "╚");
  EXPECT_EQ(box.Text(56, 12, 1), "╝");
  EXPECT_EQ(box.Text(22, 6, 1), "░");
  EXPECT_EQ(box.Text(57, 12, 1), "░");
  EXPECT_NE(box.RowText(6).find(" Dotaz "), std::string::npos);
  EXPECT_EQ(box.Text(26, 8, 10), "0123456789");
  // The no button at dialog columns 5 to 15, the yes button at 19 to 29 with the focus.
  EXPECT_TRUE(Painted(box, 23 + 5, 23 + 14, 10, kButton));
  EXPECT_EQ(box.Text(23 + 15, 10, 1), "▄");
  EXPECT_EQ(box.Text(23 + 6, 11, 10), "▀▀▀▀▀▀▀▀▀▀");
  EXPECT_TRUE(Painted(box, 23 + 19, 23 + 28, 10, kFocusedButton));
  EXPECT_EQ(box.Text(23 + 29, 10, 1), "▄");
  EXPECT_EQ(box.Text(23 + 9, 10, 2), "Ne");
  EXPECT_EQ(box.Text(23 + 22, 10, 3), "Ano");
}

TEST(MessageBoxTest, Results) {
  struct Case {
    uint8_t flags;
    const char* script;
    uint16_t result;
  };
  // When only one answer is possible, any key that closes the box returns it. Esc gives cmOK for
  // mbOK, for 0 and for mbHelp without a help text, and cmYes for mbYes. With a cancel button
  // present, Esc gives cmCancel.
  const Case cases[] = {
      {mbYes | mbNo, "key Enter", cmYes},           // the focused yes button
      {mbYes | mbNo, "key Tab Enter", cmNo},        // Tab wraps round to the no button
      {mbYes | mbNo, "key n", cmNo},                // plain hot key: buttons take no text
      {mbYes | mbNo, "key Alt-A", cmYes},
      {mbYes | mbNo, "click 34 10", cmNo},          // a click on the no button
      {mbYes | mbNo, "click 25 6", cmCancel},       // the close icon
      {mbRetry | mbCancel | mbOK, "key Esc", cmCancel},
      {mbRetry | mbCancel | mbOK, "key Enter", cmOK},
      {mbRetry | mbCancel | mbOK, "key z", cmRetry},
      {mbRetry | mbCancel | mbOK, "key Alt-K", cmCancel},
      {mbRetry | mbCancel | mbOK, "key Shift-Tab Enter", cmRetry},  // a focused button is the default
      {mbOK, "key Esc", cmOK},                      // only OK: always OK
      {mbOK, "click 34 6", cmOK},
      {mbYes, "key Esc", cmYes},                    // only yes: always yes
      {0, "key Esc", cmOK},
      {mbHelp, "key Esc", cmOK},
      {mbOK | mbHelp, "key Esc", cmOK},             // no help text: no help button
      {mbYes | mbHelp, "key Esc", cmYes},
      {mbOK | mbCancel, "key Esc", cmCancel},
  };
  for (const Case& c : cases) {
    ScriptedScreen screen(std::string("expect Text\n") + c.script);
    EXPECT_EQ(screen.Run([&] { return ShowMessageBox(screen.ui(), "T", "Text", c.flags); }),
              c.result)
        << "flags " << int(c.flags) << ", " << c.script;
  }
}

TEST(MessageBoxTest, RetryCancelOkStandLeftToRight) {
  ScriptedScreen screen("expect Znova\nsnapshot box\nkey Enter");
  screen.Run([&] { return ShowMessageBox(screen.ui(), "", "Disk", mbRetry | mbCancel | mbOK); });
  // Row 10 holds the buttons, so the found positions give their order from left to right.
  std::string row = screen.Snapshot("box").RowText(10);
  std::size_t cancel = row.find("ESC-Konec");
  std::size_t retry = row.find("Znova");
  std::size_t ok = row.find("OK");
  ASSERT_NE(cancel, std::string::npos);
  EXPECT_LT(cancel, retry);
  EXPECT_LT(retry, ok);
  // W = 47: columns 16 to 63; gap 3: cancel 13 wide from 3, retry 11 wide from 17, OK from 30.
  const ScreenBuffer& box = screen.Snapshot("box");
  EXPECT_EQ(box.Text(16, 6, 1), "╔");
  EXPECT_TRUE(Painted(box, 16 + 3, 16 + 14, 10, kButton));
  EXPECT_EQ(box.Text(16 + 15, 10, 1), "▄");
  EXPECT_TRUE(Painted(box, 16 + 17, 16 + 26, 10, kButton));
  EXPECT_TRUE(Painted(box, 16 + 30, 16 + 39, 10, kFocusedButton));
}

// Esc in the help window sets help_exit_key to kbEsc and returns to the box, whose text is still
// at 26, 8. The second Esc closes the box with cmOK.
TEST(MessageBoxTest, HelpButtonShowsTheHelpTextAndReturnsToTheBox) {
  ScriptedScreen screen(R"(
    expect Pomoc
    key Alt-P
    expect Text nápovědy
    expect Návod k instalaci
    key Esc
    expect Pomoc
    expect-at 26 8 Zpráva
    key Esc
  )");
  screen.help_text() = *Utf8ToCp852("Návod k instalaci");
  EXPECT_EQ(screen.Run([&] {
              return ShowMessageBox(screen.ui(), "", *Utf8ToCp852("Zpráva"), mbOK | mbHelp);
            }),
            cmOK);
  EXPECT_EQ(screen.ui().help_exit_key, kbEsc);
}

TEST(MessageBoxTest, ButtonTitlesComeFromTheCatalogue) {
  ScriptedScreen screen("expect Beru\nkey Enter");
  screen.messages().catalog.loaded = true;
  // Entry 90's title, with its tilde marks dropped, appears on a button, so expect finds Beru.
  screen.messages().catalog.entries = {{90, "~B~eru"}};
  EXPECT_EQ(screen.Run([&] { return ShowMessageBox(screen.ui(), "", "x", mbOK | mbCancel); }), cmOK);
}

TEST(MessageBoxTest, CentredLines) {
  ScriptedScreen screen("expect Abc\nsnapshot box\nkey Esc");
  screen.Run([&] { return ShowMessageBox(screen.ui(), "", "\x03" "Abc\rThe longer line", mbOK); });
  const ScreenBuffer& box = screen.Snapshot("box");
  // Width 16 + 6 = 22 from column 29; the text view is columns 3 to 18 (16 wide).
  EXPECT_EQ(box.Text(29 + 3, 9, 16), "The longer line ");
  // The \x03 takes no room and centres Abc in the 16-column view: (16 - 3) / 2 = 6 blanks before
  // it and 7 after.
  EXPECT_EQ(box.Text(29 + 3, 8, 16), "      Abc       ");
}

TEST(MessageBoxTest, OversizedTextsAreClampedToTheScreen) {
  struct Case {
    std::string text;
    int left, top, right, bottom;  // the frame corners expected
  };
  std::string many_lines;
  for (int i = 0; i < 30; ++i) many_lines += "line " + std::to_string(i) + "\r";
  // The 300-character title never widens the box: outside the first case it keeps 20 columns, 30
  // to 49. 300 x's reach the full width, 0 to 79. 30 lines or 255 breaks reach the full height, 0
  // to 24. std::string(const char*, 7) takes just the seven control bytes, which add no size.
  const Case cases[] = {
      {std::string(300, 'x'), 0, 6, 79, 12},
      {many_lines, 30, 0, 49, 24},
      {std::string(255, '\r'), 30, 0, 49, 24},
      {"", 30, 6, 49, 12},
      {std::string("\x01\x02\x07\x08\x0A\x1B\x1F", 7), 30, 6, 49, 12},
  };
  for (const Case& c : cases) {
    ScriptedScreen screen("snapshot box\nkey Esc");
    screen.Run([&] { return ShowMessageBox(screen.ui(), std::string(300, 'T'), c.text, mbOK); });
    const ScreenBuffer& box = screen.Snapshot("box");
    EXPECT_EQ(box.Text(c.left, c.top, 1), "╔") << c.text.size();
    EXPECT_EQ(box.Text(c.right, c.top, 1), "╗") << c.text.size();
    EXPECT_EQ(box.Text(c.left, c.bottom, 1), "╚") << c.text.size();
    EXPECT_EQ(box.Text(c.right, c.bottom, 1), "╝") << c.text.size();
    // The button row stays two rows above the bottom border, so OK is found even in a clamped box.
    EXPECT_NE(box.RowText(c.bottom - 2).find("OK"), std::string::npos) << c.text.size();
  }
}

}  // namespace
}  // namespace korvant
