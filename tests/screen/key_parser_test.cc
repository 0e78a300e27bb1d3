/*
 * Tests KeyParser, which takes raw terminal bytes through Feed(bytes, now) and hands back one
 * InputEvent per Next(now), and the KeyByName and KeyName pair. A lone Esc, or a sequence still
 * open, is held back until a later Next call passes the Esc wait, and Deadline reports when that
 * will be. The table test covers control bytes, Alt prefixes, cursor and function-key sequences as
 * several terminals send them, UTF-8 letters mapped into code page 852, and mouse reports, of
 * which only button presses become events.
 */
#include "screen/key_parser.h"

#include <gtest/gtest.h>

#include "screen/keys.h"

namespace korvant {
namespace {

// Feeds every byte at time 0 and drains what is ready at once. It then drains again at `later`,
// well past the Esc wait, so a held-back lone Esc or an unfinished sequence is flushed into the
// result.
std::vector<InputEvent> ParseAll(std::string_view bytes, int64_t later = 1000) {
  KeyParser parser;
  parser.Feed(bytes, 0);
  std::vector<InputEvent> events;
  while (auto event = parser.Next(0)) events.push_back(*event);
  while (auto event = parser.Next(later)) events.push_back(*event);  // after the Esc wait
  return events;
}

// Wraps each key code as a key event, so table rows read as a list of codes.
std::vector<InputEvent> Keys(std::initializer_list<uint16_t> codes) {
  std::vector<InputEvent> events;
  for (uint16_t code : codes) events.push_back(InputEvent::Key(code));
  return events;
}

TEST(KeyParserTest, Sequences) {
  struct Case {
    std::string bytes;
    std::vector<InputEvent> events;
  };
  // An unknown but complete sequence such as "\x1B[99~" is dropped whole, and the byte after it
  // still counts. An unfinished one is released after the wait as Esc followed by each remaining
  // byte as a plain character: "\x1B[1;5" gives Esc, '[', '1', ';', '5'. SGR mouse coordinates
  // count from 1 and events from 0, so 11;6 becomes (10, 5). An X10 report adds 32 to each byte,
  // so ' ' is button 0 and '!' is column or row 1, that is 0.
  const Case cases[] = {
      {"a", Keys({0x1E61})},
      {"X", Keys({0x2D58})},
      {" ", Keys({kbSpace})},
      {"\r", Keys({kbEnter})},
      {"\n", Keys({kbEnter})},
      {"\t", Keys({kbTab})},
      {"\x7F", Keys({kbBack})},
      {"\x08", Keys({kbBack})},
      {"\x19", Keys({CtrlCode('Y')})},
      {"\x1B", Keys({kbEsc})},
      {"\x1B\x1B", Keys({kbEsc, kbEsc})},
      {"\x1Bx", Keys({kbAltX})},
      {"\x1BX", Keys({kbAltX})},
      {"\x1B" "1", Keys({0x7800})},
      {"\x1B[Z", Keys({kbShiftTab})},
      {"\x1BOP", Keys({kbF1})},
      {"\x1BOR", Keys({kbF3})},
      {"\x1B[13~", Keys({kbF3})},
      {"\x1B[[C", Keys({kbF3})},          // Linux console
      {"\x1B[21~", Keys({kbF10})},
      {"\x1B[1;3R", Keys({kbAltF3})},     // xterm Alt-F3
      {"\x1B[13;3~", Keys({kbAltF3})},
      {"\x1B\x1BOR", Keys({kbAltF3})},    // rxvt Alt-F3
      {"\x1B[25~", Keys({FunctionKey(3, kModShift)})},
      {"\x1B[A\x1B[B\x1B[C\x1B[D", Keys({kbUp, kbDown, kbRight, kbLeft})},
      {"\x1BOA\x1BOD", Keys({kbUp, kbLeft})},
      {"\x1B[H\x1B[F\x1B[1~\x1B[4~\x1B[7~\x1B[8~", Keys({kbHome, kbEnd, kbHome, kbEnd, kbHome, kbEnd})},
      {"\x1B[5~\x1B[6~\x1B[2~\x1B[3~", Keys({kbPgUp, kbPgDn, kbIns, kbDel})},
      {"\x1B[6;5~\x1B[5;5~\x1B[1;5H\x1B[1;5F", Keys({kbCtrlPgDn, kbCtrlPgUp, kbCtrlHome, kbCtrlEnd})},
      {"\x1B[6^\x1B[8^", Keys({kbCtrlPgDn, kbCtrlEnd})},  // rxvt
      {"\x1B[1;5D\x1BOc", Keys({kbCtrlLeft, kbCtrlRight})},
      {"\x1B[1;2A", Keys({kbUp})},        // Shift has no code of its own
      {"\xC4\x8D", Keys({0x009F})},        // č in UTF-8
      {"\xC5\x99x", Keys({0x00FD, 0x2D78})},  // ř then x
      {"\xE2\x82\xAC", {}},                 // € is not in code page 852
      {"\x80", {}},                         // a stray continuation byte
      {"\x1B[<0;11;6M", {InputEvent::MouseDown(10, 5, 0)}},
      {"\x1B[<2;1;1M", {InputEvent::MouseDown(0, 0, 2)}},
      {"\x1B[<0;11;6m", {}},               // a release
      {"\x1B[<32;11;6M", {}},              // a motion
      {"\x1B[<64;11;6M", {}},              // the wheel
      {"\x1B[M !!", {InputEvent::MouseDown(0, 0, 0)}},  // X10 report
      {"\x1B[M#!!", {}},                   // X10 release
      {"\x1B[99~q", Keys({0x1071})},       // unknown sequence: skipped
      {"\x1B[", Keys({kbEsc, 0x1A5B})},    // an unfinished sequence after the wait
      {"\x1B[1;5", Keys({kbEsc, 0x1A5B, 0x0231, 0x273B, 0x0635})},
  };
  for (const Case& c : cases) {
    // PrintToString shows the escape bytes of the failing input in readable form.
    EXPECT_EQ(ParseAll(c.bytes), c.events) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyParserTest, EscWaitsBrieflyForTheRestOfASequence) {
  KeyParser parser;
  parser.Feed("\x1B", 100);
  // Only Esc so far: nothing comes out, and a deadline is set from the time of the Feed.
  EXPECT_FALSE(parser.Next(100));
  ASSERT_TRUE(parser.Deadline());
  EXPECT_EQ(*parser.Deadline(), 100 + KeyParser::kEscapeTimeoutMs);
  EXPECT_FALSE(parser.Next(110));
  // Bytes arriving before the deadline join the held Esc rather than ending it, so the three
  // pieces still make one F3.
  parser.Feed("[1", 115);  // the rest of the sequence arrives in pieces
  EXPECT_FALSE(parser.Next(115));
  parser.Feed("3~", 118);
  EXPECT_EQ(parser.Next(118), InputEvent::Key(kbF3));
  // A finished sequence leaves nothing pending, so no deadline remains.
  EXPECT_FALSE(parser.Deadline());

  parser.Feed("\x1B", 200);
  // The lone Esc comes out at 225 and not at 224, so the wait measured from its Feed at 200 is 25
  // ms.
  EXPECT_FALSE(parser.Next(224));
  EXPECT_EQ(parser.Next(225), InputEvent::Key(kbEsc));
  EXPECT_FALSE(parser.Next(225));
}

TEST(KeyParserTest, BytesAfterAFinishedEventGetTheirOwnWait) {
  KeyParser parser;
  parser.Feed("a", 0);
  // The Esc wait runs from when the Esc was fed (100), not from when the buffer first got bytes
  // (0). Otherwise the Esc would be released together with the 'a'.
  parser.Feed("\x1B", 100);  // the program was busy: both wait in the parser
  EXPECT_EQ(parser.Next(100), InputEvent::Key(0x1E61));
  EXPECT_FALSE(parser.Next(100));  // not yet a lone Esc
  EXPECT_EQ(parser.Next(125), InputEvent::Key(kbEsc));
}

// Each name must parse, and the code must survive a round trip through KeyName. That round trip
// need not give back the same spelling: "alt-x" and "Alt-X" both give kbAltX.
TEST(KeysTest, Names) {
  struct Case {
    const char* name;
    uint16_t code;
  };
  const Case cases[] = {
      {"F1", kbF1},          {"F3", kbF3},          {"F10", kbF10},       {"Alt-F3", kbAltF3},
      {"Alt-X", kbAltX},     {"alt-x", kbAltX},     {"Esc", kbEsc},       {"Enter", kbEnter},
      {"Tab", kbTab},        {"Shift-Tab", kbShiftTab}, {"Del", kbDel},   {"Backspace", kbBack},
      {"Ctrl-PgDn", kbCtrlPgDn}, {"Ctrl-End", kbCtrlEnd}, {"Ctrl-Home", kbCtrlHome},
      {"Ctrl-PgUp", kbCtrlPgUp}, {"Space", kbSpace},  {"a", 0x1E61},        {"č", 0x009F},
      {"Alt-1", 0x7800},     {"Ctrl-Y", 0x1519},    {"F12", 0x8600},      {"Shift-F1", 0x5400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyByName(c.name), c.code) << c.name;
    EXPECT_EQ(KeyByName(KeyName(c.code)), c.code) << c.name;
  }
  // The rejected names include an empty name, a function key past F12, a modifier with no key, an
  // unknown modifier, two letters, a character outside code page 852, and a combination with no
  // code.
  for (const char* bad : {"", "F13", "Alt-", "Hyper-X", "ab", "€", "Alt-Tab"}) {
    EXPECT_FALSE(KeyByName(bad)) << bad;
  }
}

}  // namespace
}  // namespace korvant
