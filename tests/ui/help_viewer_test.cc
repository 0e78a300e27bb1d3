/*
 * Tests the help window and its viewer. It covers how ShowHelpText sizes and centres the frame
 * from the text and the title, which keys scroll or close it, how control bytes switch colours,
 * and how MeasureText counts lines and width. Full sessions run through ScriptedScreen with a key
 * script. ViewerFixture instead inserts a bare HelpViewer into the application, hands it key
 * events one by one and reads the live screen with Now(). Lines are separated by '\r', and the key
 * that closed the viewer ends up in the exit key the caller reads afterwards.
 */
#include "ui/help_viewer.h"

#include <memory>

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/scripted_screen.h"
#include "text/cp852.h"
#include "ui/help_window.h"

namespace korvant {
namespace {

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += '\r';
    text += "Line ";
    text += std::to_string(i);
  }
  return text;
}

// A bare viewer in the application, fed keys directly.
struct ViewerFixture {
  // Members are built in declaration order (screen, exit_key, text, viewer), so the application,
  // the exit key and the moved-in text exist before the viewer is made from them. this->text names
  // the member because the parameter has already been moved from.
  explicit ViewerFixture(std::string text, Rect bounds = Rect(0, 0, 40, 5))
      : text(std::move(text)),
        viewer(screen.app().Insert(std::make_unique<HelpViewer>(bounds, this->text, &exit_key))) {}
  // Each key must be consumed: the viewer has to clear the event to evNothing.
  void Press(uint16_t key) {
    Event event = Event::Key(key);
    viewer->HandleEvent(event);
    EXPECT_EQ(event.what, evNothing) << "every key is taken";
  }
  uint8_t Attr(int x, int y) { return screen.Now().at(x, y).attr; }
  std::string Row(int y, int count = 40) { return screen.Now().Text(0, y, count); }

  ScriptedScreen screen{""};
  // Starts at 0xFFFF so that clearing it to 0 when the viewer is built can be seen.
  uint16_t exit_key = 0xFFFF;
  std::string text;
  HelpViewer* viewer;
};

TEST(HelpViewerTest, WindowSizeFollowsTextAndTitle) {
  const std::string kF3Title = *Utf8ToCp852("<F3> pokračování v instalaci   <ESC> konec");
  struct Case {
    std::string text;
    std::string title;
    int left, right, bottom;  // frame columns and bottom row (the top is row 3)
  };
  // The cases encode the width as the larger of the visible text + 8 and the title length + 10,
  // centred by halving. For example, 20 w give 28 columns from (80 - 28) / 2 = 26 to 53. The
  // 42-character title gives 52 columns from 14 to 65. The colour-code case is ruled by its
  // one-letter title: 11 columns from 34 to 44. The bottom row is 3 + text rows + 1, so one line
  // ends on row 5.
  const Case cases[] = {
      {std::string(20, 'w'), "X", 26, 53, 5},               // w + 8
      {"ab\r" + std::string(70, 'w'), "X", 1, 78, 6},       // 70 visible: 78 columns
      {"ab\r" + std::string(71, 'w'), "X", 0, 79, 6},       // 71 or more: the full width
      {"a\x11" "b\x11\rcd", "X", 34, 44, 6},                // colour codes take no room
      {"short", kF3Title, 14, 65, 5},                       // the title's length + 10
      {"", kF3Title, 14, 65, 5},                            // no help text: an empty window
      {Lines(40), "X", 32, 46, 23},                         // at most 19 text rows
      {"x", std::string(200, 'T'), 0, 79, 5},               // a title too long for the screen
  };
  for (const Case& c : cases) {
    ScriptedScreen screen("snapshot window\nkey Esc");
    screen.help_text() = c.text;
    screen.Run([&] { ShowHelpText(screen.ui(), c.title); });
    const ScreenBuffer& window = screen.Snapshot("window");
    EXPECT_EQ(window.Text(c.left, 3, 1), "╔") << c.title;
    EXPECT_EQ(window.Text(c.right, 3, 1), "╗") << c.title;
    EXPECT_EQ(window.Text(c.right, c.bottom, 1), "╝") << c.title;
    // The shadow cell right of and below the corner is checked only where the frame leaves room
    // for it on the screen.
    if (c.right < 79) {
      EXPECT_EQ(window.Text(c.right + 1, c.bottom, 1), "░") << c.title;
    }
    if (c.bottom < 23) {
      EXPECT_EQ(window.Text(c.right, c.bottom + 1, 1), "░") << c.title;
    }
  }
}

TEST(HelpViewerTest, PageDownStopsAThirdOfAPageBeforeTheEndAndDownGoesOn) {
  ScriptedScreen screen(R"(
    expect-at 33 4 "Line 1 "
    key PgDn
    expect-at 33 4 Line 20
    key PgDn
    expect-at 33 4 Line 34
    key PgDn
    expect-at 33 4 Line 34
    expect-at 33 10 Line 40
    expect-at 33 11 "       "
    key Down Down Down Down Down Down
    expect-at 33 4 Line 40
    key Down
    expect-at 33 4 Line 40
    expect-at 33 5 "       "
    key Up
    expect-at 33 4 Line 39
    key PgUp
    expect-at 33 4 Line 20
    key Ctrl-End
    expect-at 33 4 Line 34
    key Ctrl-Home
    expect-at 33 4 "Line 1 "
    key Ctrl-PgDn
    expect-at 33 4 Line 34
    key Ctrl-PgUp
    expect-at 33 4 "Line 1 "
    key Esc
  )");
  screen.help_text() = Lines(40);
  screen.Run([&] { ShowHelpText(screen.ui(), "Help"); });
}

TEST(HelpViewerTest, ExitKeys) {
  struct Case {
    const char* script;
    uint16_t exit_key;
  };
  // Column 36 on row 3 lies inside the frame, three cells right of its left corner at 33 (the
  // title Help gives 14 columns). A click there closes the window without a key, leaving 0.
  const Case cases[] = {
      {"key Esc", kbEsc},
      {"key F3", kbF3},
      {"key Alt-F3", kbAltF3},
      {"key Enter Tab F1 Esc", kbEsc},  // keys without a meaning do nothing
      {"click 36 3", 0},                // the close icon
  };
  for (const Case& c : cases) {
    ScriptedScreen screen(std::string("expect Help\n") + c.script);
    screen.help_text() = "text";
    // Preset to 0x1234 so each case proves the viewer wrote the value.
    screen.ui().help_exit_key = 0x1234;
    screen.Run([&] { ShowHelpText(screen.ui(), "Help"); });
    EXPECT_EQ(screen.ui().help_exit_key, c.exit_key) << c.script;
  }
}

TEST(HelpViewerTest, ColourCodes) {
  struct Case {
    std::string text;
    std::string row;       // row 0 as shown, UTF-8
    std::string colours;   // per cell: . for 0x70, y 0x7E, m 0x7D, r 0x7C, R 0x4E, b 0x1E, g 0x7A, c 0x7B
  };
  // Each code byte toggles its colour, and a cell takes the most recently switched-on colour that
  // is still on, else 0x70. In case one, a is plain, \x01 makes b yellow, and \x04 makes c red.
  // The second \x01 turns yellow off while red stays on, so d is still red.
  const Case cases[] = {
      {"a\x01" "b\x04" "c\x01" "d", "abcd", ".yrr"},     // 1 then 4 then 1: red stays
      {"\x01" "a\x02" "b\x05" "c\x11" "d\x13" "e\x17" "f", "abcdef", "ymRbgc"},
      {"\x17" "a\x17" "b", "ab", "c."},
      {"a\x03\x06\x1B" "b\x7F", "ab⌂", "..."},             // other control bytes are not shown
      {"\x11" "ab", "ab", "bb"},
  };
  // Maps the letters in the colours strings to the attributes listed in the Case comment.
  const std::map<char, uint8_t> attribute = {{'.', 0x70}, {'y', 0x7E}, {'m', 0x7D},
                                             {'r', 0x7C}, {'R', 0x4E}, {'b', 0x1E},
                                             {'g', 0x7A}, {'c', 0x7B}};
  for (const Case& c : cases) {
    ViewerFixture f(c.text);
    EXPECT_EQ(f.Row(0, static_cast<int>(c.colours.size())), c.row);
    for (std::size_t x = 0; x < c.colours.size(); ++x) {
      EXPECT_EQ(f.Attr(static_cast<int>(x), 0), attribute.at(c.colours[x])) << c.row << " " << x;
    }
    EXPECT_EQ(f.Attr(static_cast<int>(c.colours.size()), 0), 0x70) << "blanks after the text";
  }
}

TEST(HelpViewerTest, BuiltInNoticeShowsTheWarningYellowOnBlue) {
  // The leading '\r' puts the warning on row 1 after 15 blanks, and the \x11 pair brackets it.
  std::string notice = "\r" + std::string(15, ' ') + "\x11UPOZORNENI\x11\r\r   Instalacni program";
  ViewerFixture f(notice);
  EXPECT_EQ(f.Row(1, 25), std::string(15, ' ') + "UPOZORNENI");
  EXPECT_EQ(f.Attr(14, 1), 0x70);
  // Exactly the ten warning cells, columns 15 to 24, change colour; the cells either side and the
  // next text lines stay 0x70.
  EXPECT_EQ(f.Attr(15, 1), 0x1E);
  EXPECT_EQ(f.Attr(24, 1), 0x1E);
  EXPECT_EQ(f.Attr(25, 1), 0x70);
  EXPECT_EQ(f.Attr(3, 3), 0x70);
}

// CR LF must give the same line count and the same screen as CR alone, also after scrolling, so
// the LF is neither shown nor counted as a second break.
TEST(HelpViewerTest, CrLfShowsLikeCr) {
  ViewerFixture plain("one\rtwo\x01 yellow\r\rfour");
  ViewerFixture crlf("one\r\ntwo\x01 yellow\r\n\r\nfour");
  EXPECT_EQ(plain.viewer->line_count(), crlf.viewer->line_count());
  EXPECT_EQ(plain.screen.Now(), crlf.screen.Now());
  for (uint16_t key : {kbDown, kbDown, kbUp}) {
    plain.Press(key);
    crlf.Press(key);
    EXPECT_EQ(plain.screen.Now(), crlf.screen.Now());
  }
}

TEST(HelpViewerTest, ScrollingBackKeepsTheColoursOfTheLine) {
  // Line 2 starts with codes 1 and 4 on (4 last); its first "1" switches 1 off.
  ViewerFixture f("\x01" "A\x04" "B\rX\x01" "C\rD");
  f.Press(kbDown);
  uint8_t scrolled_down = f.Attr(0, 0);
  EXPECT_EQ(scrolled_down, 0x7C);
  f.Press(kbDown);
  f.Press(kbUp);
  EXPECT_EQ(f.Row(0, 2), "XC");
  EXPECT_EQ(f.Attr(0, 0), scrolled_down);
}

TEST(HelpViewerTest, HorizontalOffset) {
  // The view is 10 columns by 2 rows, and the first line is 310 characters long.
  ViewerFixture f("0123456789" + std::string(300, 'x') + "\rab", Rect(0, 0, 10, 2));
  // Left at offset 0 stays at 0.
  f.Press(kbLeft);
  EXPECT_EQ(f.viewer->horizontal_offset(), 0);
  f.Press(kbRight);
  f.Press(kbRight);
  EXPECT_EQ(f.Row(0, 10), "23456789xx");
  EXPECT_EQ(f.Row(1, 10), "          ");  // "ab" is hidden to the left
  f.Press(kbLeft);
  EXPECT_EQ(f.Row(0, 3), "123");
  f.Press(kbHome);
  EXPECT_EQ(f.Row(1, 3), "ab ");
  // Right saturates: with a 10-column view the offset stops at 255 - 10 = 245, well short of the
  // 310-character line.
  for (int i = 0; i < 300; ++i) f.Press(kbRight);
  EXPECT_EQ(f.viewer->horizontal_offset(), 245);  // offset + width stays below 255
  // Ctrl-PgUp returns to column 0 in one step, like Home.
  f.Press(kbCtrlPgUp);
  EXPECT_EQ(f.viewer->horizontal_offset(), 0);
}

TEST(HelpViewerTest, CreatingAViewerClearsTheExitKeyAndAnEmptyTextHasNoLines) {
  ViewerFixture f("");
  EXPECT_EQ(f.exit_key, 0);
  // An empty text still counts as one empty line.
  EXPECT_EQ(f.viewer->line_count(), 1);
  uint16_t key = 7;
  // A default-constructed string_view gives zero lines, and building the viewer still resets the
  // exit key from 7 to 0.
  HelpViewer absent(Rect(0, 0, 5, 5), std::string_view(), &key);
  EXPECT_EQ(absent.line_count(), 0);
  EXPECT_EQ(key, 0);
}

TEST(MeasureTextTest, Cases) {
  struct Case {
    std::string text;
    int lines, width;
  };
  // A trailing '\r' opens a third, empty line. Width ignores the \x11 codes and is capped at 255,
  // as the 300 spaces show. The 80-then-90 case shows that a line after an 80-column one does not
  // raise the width.
  const Case cases[] = {
      {"", 1, 0},
      {"abc\rde\r", 3, 3},
      {"a\x11" "bc\x11", 1, 3},
      {std::string(80, 'a') + "\r" + std::string(90, 'b'), 2, 80},  // stops at a wide line
      {std::string(300, ' ') + "\r" + std::string(60, 'b'), 2, 255},
      {std::string(250, ' ') + "\r\r" + std::string(60, 'b'), 3, 250},  // starts past 255
  };
  for (const Case& c : cases) {
    TextMeasure m = MeasureText(c.text);
    EXPECT_EQ(m.lines, c.lines) << c.text.size();
    EXPECT_EQ(m.width, c.width) << c.text.size();
  }
}

}  // namespace
}  // namespace korvant
