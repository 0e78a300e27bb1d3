/*
 * Tests for the text, input-line, check-box and palette views, each run against a ScriptedScreen
 * whose Now() buffer shows what was drawn. StaticText layout is checked as a pure function over a
 * case table. InputFixture puts an eight-byte InputLine in a dialog and feeds keys through the
 * dialog, so key routing and the line's own editing are tested together. Check boxes are driven by
 * keys and a click through their dialog, and the palette test compares colours mapped through a
 * chain of owners.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "views/application.h"
#include "views/check_boxes.h"
#include "views/input_line.h"
#include "views/static_text.h"
#include "views/window.h"
#include "support/scripted_screen.h"
#include "ui/controls.h"

namespace korvant {
namespace {

TEST(StaticTextTest, Layout) {
  struct Case {
    std::string text;
    int width;
    std::vector<TextRow> rows;
  };
  // Byte 3 at the start of a line centres its rows: "abc" in 9 columns gets (9 - 3) / 2 = 3
  // columns of indent, and "ef" in 5 columns gets (5 - 2) / 2 = 1. A lone CR or a CR LF breaks a
  // line, and a trailing break adds no empty row. Runs of blanks at a wrap vanish, and a word
  // longer than the width is cut.
  const Case cases[] = {
      {"abc", 10, {{0, "abc"}}},
      {"\x03" "abc", 9, {{3, "abc"}}},
      {"ab\rcd", 5, {{0, "ab"}, {0, "cd"}}},
      {"ab\r\ncd", 5, {{0, "ab"}, {0, "cd"}}},
      {"\r\rx", 5, {{0, ""}, {0, ""}, {0, "x"}}},
      {"a\r", 5, {{0, "a"}}},
      {"one two three", 7, {{0, "one two"}, {0, "three"}}},
      {"one   two", 5, {{0, "one"}, {0, "two"}}},
      {"abcdefghij", 4, {{0, "abcd"}, {0, "efgh"}, {0, "ij"}}},
      {"\x03" "ab cd ef", 5, {{0, "ab cd"}, {1, "ef"}}},  // wrapped rows stay centred
      {"\x03" "ab\rcd", 6, {{2, "ab"}, {0, "cd"}}},       // until the line ends
      {"x\x03y", 5, {{0, "x\x03y"}}},                     // byte 3 inside a line is a glyph
      {"", 5, {}},
      {"abc", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayoutStaticText(c.text, c.width), c.rows) << c.text;
  }
}

// Replacing a longer text must blank the columns the old text used and leave the column left of
// the view untouched.
TEST(StaticTextTest, ReplacedTextIsRedrawnInPlace) {
  ScriptedScreen screen("");
  StaticText* text = AddStaticText(screen.app(), "a long first text", 5, 2, 25, 4);
  EXPECT_EQ(screen.Now().Text(5, 2, 20), "a long first text   ");
  text->SetText("short");
  EXPECT_EQ(screen.Now().Text(5, 2, 20), "short               ");
  EXPECT_EQ(screen.Now().Text(4, 2, 1), "░");
}

struct InputFixture {
  // The line holds at most 8 bytes. Setting "abc" while it has the focus selects all three, which
  // the editing cases rely on.
  InputFixture() {
    Dialog* dialog = screen.app().Insert(std::make_unique<Dialog>(Rect(0, 0, 30, 5), ""));
    line = dialog->Insert(std::make_unique<InputLine>(Rect(2, 2, 14, 3), 8));
    line->SetText("abc");
  }
  void Type(const std::vector<uint16_t>& keys) {
    for (uint16_t key : keys) {
      Event event = Event::Key(key);
      // Keys go to the owner, so the dialog decides which of them reach the line, as the Enter, F1
      // and Tab case shows.
      line->owner()->HandleEvent(event);
    }
  }
  ScriptedScreen screen{""};
  InputLine* line;
};

// The cast to uint8_t keeps bytes above 127 from becoming negative where char is signed.
uint16_t Ch(char c) { return KeyForCharacter(static_cast<uint8_t>(c)); }

TEST(InputLineTest, Editing) {
  struct Case {
    std::vector<uint16_t> keys;
    std::string text;
    int cursor;
  };
  // Each case starts from a fresh fixture with "abc" selected and the cursor at 3. Right drops the
  // selection, so only five of the six letters after it fit under the 8-byte limit. Left stops at
  // 0, and Backspace at the start changes nothing.
  const Case cases[] = {
      {{}, "abc", 3},
      {{Ch('x')}, "x", 1},                           // the selection is replaced
      {{kbLeft, Ch('x')}, "abxc", 3},
      {{kbHome, Ch('x')}, "xabc", 1},
      {{kbHome, kbIns, Ch('x'), Ch('y')}, "xyc", 2},  // overwrite mode
      {{kbEnd, kbIns, Ch('x')}, "abcx", 4},           // overwriting at the end appends
      {{kbHome, kbDel}, "bc", 0},
      {{kbBack}, "", 0},
      {{kbEnd, kbBack}, "ab", 2},
      {{kbHome, kbBack}, "abc", 0},
      {{kbEnd, kbDel}, "abc", 3},
      {{kbRight, Ch('d'), Ch('e'), Ch('f'), Ch('g'), Ch('h'), Ch('i')}, "abcdefgh", 8},
      {{kbLeft, kbLeft, kbLeft, kbLeft}, "abc", 0},
      {{kbEnd, Ch(' '), 0x00A0}, "abc \xA0", 5},       // code page 852 letters
      {{kbEnd, kbEnter, kbF1, kbTab}, "abc", 3},       // not for the line
  };
  for (const Case& c : cases) {
    InputFixture f;
    f.Type(c.keys);
    EXPECT_EQ(f.line->text(), c.text) << c.keys.size();
    EXPECT_EQ(f.line->cursor_pos(), c.cursor) << c.text;
  }
}

TEST(InputLineTest, FocusSelectsAllAndLosingItGoesBackToTheStart) {
  InputFixture f;
  EXPECT_EQ(f.line->selection_start(), 0);
  EXPECT_EQ(f.line->selection_end(), 3);
  f.line->SetText("0123456789AB");  // longer than the maximum length
  EXPECT_EQ(f.line->text(), "01234567");
  f.line->SetState(sfFocused, false);
  EXPECT_EQ(f.line->cursor_pos(), 0);
  EXPECT_EQ(f.line->selection_end(), 0);
  f.line->SetState(sfFocused, true);
  EXPECT_EQ(f.line->selection_end(), 8);
  EXPECT_EQ(f.line->cursor_pos(), 8);
  // Drawn from its second column, the selection marked, the cursor after the text.
  const ScreenBuffer& screen = f.screen.Now();
  // The line starts at column 2, so its text starts at column 3 and the cursor after eight bytes
  // sits at 3 + 8 = 11.
  EXPECT_EQ(screen.Text(3, 2, 10), "01234567  ");
  EXPECT_EQ(screen.at(3, 2).attr, 0x2F);
  EXPECT_EQ(screen.at(11, 2).attr, 0x1F);
  EXPECT_TRUE(screen.cursor().visible);
  EXPECT_EQ(screen.cursor().x, 11);
}

TEST(InputLineTest, LongTextScrollsWithArrows) {
  ScriptedScreen screen("");
  Dialog* dialog = screen.app().Insert(std::make_unique<Dialog>(Rect(0, 0, 30, 5), ""));
  InputLine* line = dialog->Insert(std::make_unique<InputLine>(Rect(2, 2, 8, 3), 20));
  // With 6 columns, an arrow can take each edge. At the end only "hij" shows so that the cursor
  // fits after it, and after Home "abcd" shows with the arrow pointing right.
  line->SetText("abcdefghij");  // 6 columns: 4 for the text
  EXPECT_EQ(screen.Now().Text(2, 2, 6), "◄hij  ");  // room for the cursor after the text
  Event home = Event::Key(kbHome);
  line->HandleEvent(home);
  EXPECT_EQ(screen.Now().Text(2, 2, 6), " abcd►");
}

// Check boxes whose press also counts.
class CountingBoxes : public CheckBoxes {
 public:
  using CheckBoxes::CheckBoxes;
  // Counts only presses made through Press. SetValue below changes the value without adding to the
  // count.
  void Press(int item) override {
    CheckBoxes::Press(item);
    ++presses;
  }
  int presses = 0;
};

TEST(CheckBoxesTest, PressingToggles) {
  ScriptedScreen screen("");
  Dialog* dialog = screen.app().Insert(std::make_unique<Dialog>(Rect(0, 0, 30, 6), ""));
  auto* boxes = dialog->Insert(
      std::make_unique<CountingBoxes>(Rect(2, 2, 20, 4), std::vector<std::string>{"~A~lfa", "~B~eta"}));
  auto press = [&](Event event) { dialog->HandleEvent(event); };
  // Each box is one bit of value(): the first is 1 and the second is 2. Space toggles the focused
  // box, Alt-A toggles the first wherever the focus is, and the click on screen row 3 hits the
  // second row. The values run 1, then 1 | 2 = 3, then 3 - 1 = 2, then 0.
  press(Event::Key(kbSpace));
  EXPECT_EQ(boxes->value(), 1);
  press(Event::Key(kbDown));
  press(Event::Key(kbSpace));
  EXPECT_EQ(boxes->value(), 3);
  press(Event::Key(AltCode('A')));
  EXPECT_EQ(boxes->value(), 2);
  press(Event::MouseDown(Point{4, 3}));  // the second row
  EXPECT_EQ(boxes->value(), 0);
  EXPECT_EQ(boxes->presses, 4);
  boxes->SetValue(2);
  EXPECT_EQ(screen.Now().Text(2, 2, 11), " [ ] Alfa  ");
  EXPECT_EQ(screen.Now().Text(2, 3, 11), " [X] Beta  ");
}

// A group whose entry 13 is entry 5 of the application (the selected menu colour).
class ThirteenEntries : public Group {
 public:
  ThirteenEntries() : Group(Rect(0, 0, 80, 25)) {}
  Palette GetPalette() const override {
    static constexpr uint8_t kPalette[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5};
    return kPalette;
  }
};

TEST(PaletteTest, ColoursAreLookedUpThroughTheOwners) {
  ScriptedScreen screen("");
  Application& app = screen.app();
  Dialog* dialog = app.Insert(std::make_unique<Dialog>(Rect(0, 0, 30, 6), ""));
  StaticText* text = AddStaticText(*dialog, "x", 1, 1, 5, 2);
  HighlightText* in_dialog = AddHighlightText(*dialog, "x", 1, 2, 5, 3);
  HighlightText* in_app = AddHighlightText(app, "x", 0, 24, 80, 25);
  // The group's palette sends entry 13 on to entry 5 of the application. The same entry 1 of a
  // HighlightText therefore maps differently inside the group than it does directly in the
  // application.
  ThirteenEntries* group = app.Insert(std::make_unique<ThirteenEntries>());
  HighlightText* in_group = AddHighlightText(*group, "x", 0, 0, 1, 1);
  EXPECT_EQ(text->MapColour(1), 0x70);
  EXPECT_EQ(in_dialog->MapColour(1), 0x1E);
  EXPECT_EQ(in_app->MapColour(1), 0x1E);
  EXPECT_EQ(in_group->MapColour(1), 0x20);
  EXPECT_EQ(text->MapColour(2), kErrorAttribute);  // beyond the static text's palette
}

}  // namespace
}  // namespace korvant
