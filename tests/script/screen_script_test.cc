/*
 * Tests the screen-script language and the pieces that replay it against an 80 x 25 ScreenBuffer
 * of code page 852 cells. ParseScreenScript turns lines into steps, one input step per key name or
 * typed character. ScriptRunner holds each input back until every expect before it matches the
 * screen, and records snapshots on the way. On failure it throws ScriptFailure carrying the step's
 * line and a dump of the screen. HeadlessBackend presents the script's input as reads that a
 * program polls.
 */
#include "script/screen_script.h"

#include <gtest/gtest.h>

#include "script/headless_backend.h"
#include "screen/keys.h"
#include "script/script_runner.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// Parsing is expected to succeed; the parser's error text is shown when it does not.
ScreenScript Parse(std::string_view text) {
  ScreenScript script;
  std::string error;
  EXPECT_TRUE(ParseScreenScript(text, script, error)) << error;
  return script;
}

ScreenBuffer ScreenWith(int x, int y, std::string_view utf8) {
  ScreenBuffer buffer;
  // Dereferencing the optional requires text that code page 852 can hold. Each resulting byte
  // fills one cell with attribute 0x70, starting at (x, y).
  std::string text = *Utf8ToCp852(utf8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    buffer.Put(x + static_cast<int>(i), y, Cell{static_cast<uint8_t>(text[i]), 0x70});
  }
  return buffer;
}

TEST(ScreenScriptTest, Steps) {
  ScreenScript script = Parse(R"(
    # a comment
    expect Vložte disketu
    expect-at 3 4 "  x "
    key F3 Alt-X č
    type Ab
    click 79 24
    snapshot box-1
  )");
  ASSERT_EQ(script.steps.size(), 9u);
  EXPECT_EQ(script.steps[0].kind, ScriptStep::Kind::kExpect);
  EXPECT_EQ(script.steps[0].text, "Vložte disketu");
  EXPECT_EQ(script.steps[0].line, 3);
  EXPECT_EQ(script.steps[1].text, "  x ");
  EXPECT_EQ(script.steps[1].x, 3);
  EXPECT_EQ(script.steps[1].y, 4);
  EXPECT_EQ(script.steps[2].input, InputEvent::Key(kbF3));
  EXPECT_EQ(script.steps[3].input, InputEvent::Key(kbAltX));
  EXPECT_EQ(script.steps[4].input, InputEvent::Key(0x009F));
  EXPECT_EQ(script.steps[5].input, InputEvent::Key(0x1E41));
  EXPECT_EQ(script.steps[6].input, InputEvent::Key(0x3062));
  EXPECT_EQ(script.steps[7].input, InputEvent::MouseDown(79, 24));
  EXPECT_EQ(script.steps[8].kind, ScriptStep::Kind::kSnapshot);
  EXPECT_EQ(script.steps[8].text, "box-1");
}

TEST(ScreenScriptTest, MalformedStepsNameTheirLine) {
  // The bad steps include columns or rows past 79 or 24, wrong argument counts, a snapshot name
  // that leaves the directory, an unknown step, and a character outside code page 852.
  const char* bad[] = {
      "expect",          "expect-at 3 x y", "expect-at 80 0 x", "key",        "key F13",
      "click 1",         "click 1 25",      "click 1 2 3",      "snapshot",   "snapshot a b",
      "snapshot ../x",   "press Enter",     "type €",
  };
  for (const char* step : bad) {
    ScreenScript script;
    std::string error;
    EXPECT_FALSE(ParseScreenScript(std::string("\n") + step, script, error)) << step;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(ScriptRunnerTest, InputWaitsForTheExpectsBeforeIt) {
  ScriptRunner runner(Parse("expect Ano\nsnapshot box\nkey Enter"));
  ScreenBuffer empty;
  // Until the expect matches, Poll yields no input and takes no snapshot.
  EXPECT_FALSE(runner.Poll(empty));  // not shown yet: no key
  EXPECT_TRUE(runner.snapshots().empty());
  ScreenBuffer box = ScreenWith(30, 10, "Ano  Ne");
  // Once the box shows, a single Poll passes the expect, takes the snapshot and returns the key.
  EXPECT_EQ(runner.Poll(box), InputEvent::Key(kbEnter));
  EXPECT_EQ(runner.snapshots().at("box"), box);
  EXPECT_TRUE(runner.finished());
}

TEST(ScriptRunnerTest, WaitingOnAScreenThatDoesNotMatchFailsWithTheScreen) {
  ScriptRunner runner(Parse("expect-at 30 10 Ne\nkey Enter"));
  ScreenBuffer box = ScreenWith(30, 10, "Ano  Ne");
  try {
    // Wait does not return while the screen fails to match. Here it throws, because column 30 of
    // row 10 holds "Ano", not "Ne".
    runner.Wait(box);
    FAIL() << "no failure";
  } catch (const ScriptFailure& failure) {
    std::string what = failure.what();
    EXPECT_NE(what.find("line 1: expect-at 30 10 Ne"), std::string::npos) << what;
    // Each row in the dump starts with its number and " |", followed by the cells from column 0.
    EXPECT_NE(what.find("10 |" + std::string(30, ' ') + "Ano  Ne"), std::string::npos) << what;
  }
}

TEST(ScriptRunnerTest, EndOfTheProgramAndOfTheScript) {
  ScreenBuffer box = ScreenWith(0, 0, "Instalace byla dokončena");
  {
    ScriptRunner runner(Parse("key Esc"));
    EXPECT_EQ(runner.Wait(box), InputEvent::Key(kbEsc));
    // After the last input, another Wait has nothing to give and throws.
    EXPECT_THROW(runner.Wait(box), ScriptFailure);  // nothing left to type
  }
  {
    ScriptRunner runner(Parse("expect dokončena\nsnapshot end"));
    // Finish succeeds when the steps left are only expects that match and snapshots, which are
    // then taken. A leftover key or an unmet expect throws.
    EXPECT_NO_THROW(runner.Finish(box));
    EXPECT_EQ(runner.snapshots().count("end"), 1u);
  }
  for (const char* rest : {"key Enter", "expect Chyba"}) {
    ScriptRunner runner(Parse(rest));
    EXPECT_THROW(runner.Finish(box), ScriptFailure) << rest;
  }
}

TEST(HeadlessBackendTest, ScriptInputComesAfterTheProgramFoundNoneOnce) {
  HeadlessBackend backend(Parse("key a\nkey b"));
  ScreenBuffer screen;
  // Per the test's name, the first read finds nothing; the next read then gets the script's next
  // key.
  EXPECT_FALSE(backend.ReadInput(screen));
  EXPECT_EQ(backend.ReadInput(screen), InputEvent::Key(0x1E61));
  EXPECT_FALSE(backend.ReadInput(screen));
  // WaitForInput lets the next read return the following key. With the script used up,
  // WaitForInput throws.
  backend.WaitForInput(screen);
  EXPECT_EQ(backend.ReadInput(screen), InputEvent::Key(0x3062));
  EXPECT_FALSE(backend.ReadInput(screen));
  EXPECT_THROW(backend.WaitForInput(screen), ScriptFailure);
}

TEST(ScreenBufferTest, WritesOutsideAreDroppedAndTextIsUtf8) {
  ScreenBuffer buffer;
  // Writes outside 80 x 25 are dropped silently and leave the buffer equal to an empty one.
  buffer.Put(-1, 0, Cell{'x', 0x70});
  buffer.Put(80, 0, Cell{'x', 0x70});
  buffer.Put(0, 25, Cell{'x', 0x70});
  EXPECT_EQ(buffer, ScreenBuffer());
  buffer.Put(79, 24, Cell{0xF0, 0x70});
  buffer.Put(0, 0, Cell{0x11, 0x70});
  // Text converts cells to UTF-8 and stops at the end of the row, so five cells from column 78
  // give two characters.
  EXPECT_EQ(buffer.Text(78, 24, 5), " ≡");
  EXPECT_EQ(buffer.Text(0, 0, 1), "◄");
  std::string text = buffer.ToText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  // The framed form begins with a ruler of column tens.
  EXPECT_EQ(buffer.ToFramedText().find("    0         1"), 0u);
}

}  // namespace
}  // namespace korvant
