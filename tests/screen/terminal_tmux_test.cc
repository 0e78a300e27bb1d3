// The terminal screen for real: programs run inside tmux, the pane is read back.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "support/tmux_checks.h"

namespace korvant {
namespace {

// Every test here runs the probe program in a real tmux pane. When tmux is missing, GTEST_SKIP in
// SetUp stops each test before its body runs.
class TerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// Nothing here sets a locale, yet the Czech text and the double-line frame must show. The box
// draws on the alternate screen, and Enter ends it with exit 10.
TEST_F(TerminalTest, CzechLettersShowInACLocaleAndAKeyClosesTheBox) {
  TmuxSession tmux(KORVANT_SCREEN_PROBE, {"box", "Vložte disketu číslo 2"});
  ASSERT_TRUE(tmux.WaitFor("Vložte disketu číslo 2")) << tmux.Capture();
  std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("╔═[■]"), std::string::npos) << screen;
  EXPECT_NE(screen.find("░░░"), std::string::npos) << screen;
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "1");
  tmux.SendKeys("Enter");
  ExpectTerminalRestored(tmux, "EXIT=10");
}

// M-k is expected to end the box with the same exit 11 as Escape, and M-o with the same 10 as
// Enter. A new session for each key keeps one exit from affecting the next.
TEST_F(TerminalTest, EscAndAltKeysArriveAsKeys) {
  for (auto [key, exit_line] : {std::pair<const char*, const char*>{"Escape", "EXIT=11"},
                                {"M-k", "EXIT=11"},
                                {"M-o", "EXIT=10"}}) {
    TmuxSession tmux(KORVANT_SCREEN_PROBE, {"box", "Klávesa"});
    ASSERT_TRUE(tmux.WaitFor("Klávesa")) << tmux.Capture();
    tmux.SendKeys(key);
    ExpectTerminalRestored(tmux, exit_line);
  }
}

TEST_F(TerminalTest, RestoredAfterAFatalError) {
  TmuxSession tmux(KORVANT_SCREEN_PROBE, {"fatal", "Chyba"});
  ASSERT_TRUE(tmux.WaitFor("Chyba")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ExpectTerminalRestored(tmux, "EXIT=100");
  // The runtime error text has to be readable after the terminal is restored, not lost with the
  // alternate screen.
  EXPECT_NE(tmux.Capture().find("Runtime error 100: Disk read error SETUP2.PAK"), std::string::npos)
      << tmux.Capture();
}

TEST_F(TerminalTest, RestoredAfterSigintAndSigterm) {
  {
    TmuxSession tmux(KORVANT_SCREEN_PROBE, {"box", "Signál"});
    ASSERT_TRUE(tmux.WaitFor("Signál")) << tmux.Capture();
    tmux.SendKeys("C-c");
    // Exit codes follow the shell convention of 128 plus the signal number: 130 for SIGINT, 143
    // for SIGTERM.
    ExpectTerminalRestored(tmux, "EXIT=130");
  }
  {
    TmuxSession tmux(KORVANT_SCREEN_PROBE, {"box", "Signál"});
    ASSERT_TRUE(tmux.WaitFor("Signál")) << tmux.Capture();
    kill(tmux.ProgramPid(), SIGTERM);
    ExpectTerminalRestored(tmux, "EXIT=143");
  }
}

TEST_F(TerminalTest, RestoredAfterAnUncaughtExceptionAnAbortAndACrash) {
  {
    TmuxSession tmux(KORVANT_SCREEN_PROBE, {"uncaught", "Výjimka"});
    ASSERT_TRUE(tmux.WaitFor("Výjimka")) << tmux.Capture();
    tmux.SendKeys("Enter");
    // An uncaught exception ends in an abort, hence 134 (128 + SIGABRT) like the direct SIGABRT
    // below. SIGSEGV gives 139.
    ExpectTerminalRestored(tmux, "EXIT=134");
    EXPECT_NE(tmux.Capture().find("nobody catches this"), std::string::npos) << tmux.Capture();
  }
  for (auto [signal_number, exit_line] : {std::pair<int, const char*>{SIGABRT, "EXIT=134"},
                                          {SIGSEGV, "EXIT=139"}}) {
    TmuxSession tmux(KORVANT_SCREEN_PROBE, {"box", "Pád"});
    ASSERT_TRUE(tmux.WaitFor("Pád")) << tmux.Capture();
    kill(tmux.ProgramPid(), signal_number);
    ExpectTerminalRestored(tmux, exit_line);
  }
}

TEST_F(TerminalTest, ASmallTerminalAsksToBeEnlargedAndTheDialogComesBack) {
  TmuxSession tmux(KORVANT_SCREEN_PROBE, {"box", "Velikost"});
  ASSERT_TRUE(tmux.WaitFor("Velikost")) << tmux.Capture();
  // Shrinking the pane below 80 x 25 replaces the screen with a message naming the size it needs.
  tmux.Resize(60, 20);
  ASSERT_TRUE(tmux.WaitFor("80 x 25")) << tmux.Capture();
  // This Enter must be ignored. Otherwise the box would already have exited with 10, and the later
  // Escape could not produce 11.
  tmux.SendKeys("Enter");  // not seen: the screen cannot be shown
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitFor("Velikost")) << tmux.Capture();
  tmux.SendKeys("Escape");
  ExpectTerminalRestored(tmux, "EXIT=11");
}

TEST_F(TerminalTest, ATerminalThatCannotPlaceTheCursorIsRefusedBeforeAnythingIsDrawn) {
  for (const char* term : {"TERM=dumb", "TERM=korvant-no-such-terminal"}) {
    // `env` sets TERM only for the probe. substr(5) strips "TERM=" so the message must name the
    // terminal itself. The alternate screen must never have been entered.
    TmuxSession tmux("env", {term, KORVANT_SCREEN_PROBE, "box", "Nic"});
    ASSERT_TRUE(tmux.WaitFor("EXIT=2")) << tmux.Capture();
    const std::string screen = tmux.Capture();
    EXPECT_NE(screen.find(std::string(term).substr(5)), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Nic"), std::string::npos) << screen;
    EXPECT_EQ(tmux.Query("#{alternate_on}"), "0");
  }
}

// Terminals other than tmux's own: a VT100 (no colours) and the Linux console show the box
// and its text, take a key and are left as they were.
TEST_F(TerminalTest, Vt100AndTheLinuxConsoleShowTheBox) {
  for (const char* term : {"TERM=vt100", "TERM=linux"}) {
    TmuxSession tmux("env", {term, KORVANT_SCREEN_PROBE, "box", "Terminál"});
    ASSERT_TRUE(tmux.WaitFor("Terminál")) << term << "\n" << tmux.Capture();
    // "OK" is the box's button, so the check means the whole dialog was drawn, not just the text.
    EXPECT_NE(tmux.Capture().find("OK"), std::string::npos) << tmux.Capture();
    tmux.SendKeys("Enter");
    ExpectTerminalRestored(tmux, "EXIT=10");
  }
}

TEST_F(TerminalTest, ALargerTerminalShowsTheScreenCentredAndClicksFindTheirButtons) {
  TmuxSession tmux(KORVANT_SCREEN_PROBE, {"box", "Uprostřed"});
  ASSERT_TRUE(tmux.WaitFor("Uprostřed")) << tmux.Capture();
  // PlaceOf gives (row, column), which is how the offsets below are added to it.
  const std::pair<int, int> text = PlaceOf(tmux.Capture(), "Uprostřed");
  const std::pair<int, int> ok = PlaceOf(tmux.Capture(), "OK");
  ASSERT_GE(ok.first, 0) << tmux.Capture();
  for (auto [width, height] : {std::pair<int, int>{100, 30}, {81, 25}, {132, 43}}) {
    tmux.Resize(width, height);
    // The 80 x 25 screen is centred with integer halves. For 100 x 30 that is 2 rows down and 10
    // columns right; 81 x 25 moves nothing; 132 x 43 gives 9 and 26.
    const int down = (height - 25) / 2;
    const int right = (width - 80) / 2;
    const std::pair<int, int> expected{text.first + down, text.second + right};
    bool placed = false;
    // Redrawing after a resize is not instant, so the capture is polled up to 200 times 20 ms
    // before failing.
    for (int tries = 0; tries < 200 && !placed; ++tries) {
      placed = PlaceOf(tmux.Capture(), "Uprostřed") == expected;
      if (!placed) usleep(20000);
    }
    EXPECT_TRUE(placed) << width << " x " << height << "\n" << tmux.Capture();
    if (width == 132) {
      // Left of the screen and below it the desktop goes on: nothing of the old top left.
      std::istringstream lines(tmux.Capture());
      std::string first_row;
      std::getline(lines, first_row);
      EXPECT_EQ(first_row.find("≡"), std::string::npos) << tmux.Capture();
    }
  }
  // A press on the OK button where it shows now (terminal coordinates count from 1).
  const int column = ok.second + (132 - 80) / 2 + 1;
  const int row = ok.first + (43 - 25) / 2 + 1;
  const std::string place = std::to_string(column) + ";" + std::to_string(row);
  // -l makes tmux send the text literally. A press followed by its release clicks OK, which ends
  // the box like Enter.
  tmux.SendKeys("-l '\x1b[<0;" + place + "M'");
  tmux.SendKeys("-l '\x1b[<0;" + place + "m'");
  ExpectTerminalRestored(tmux, "EXIT=10");
}

}  // namespace
}  // namespace korvant
