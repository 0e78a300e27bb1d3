// The terminal screen for real: programs run inside tmux, the pane is read back.

#include <signal.h>

#include <gtest/gtest.h>

#include "support/tmux_checks.h"

namespace korvant {
namespace {

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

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
  EXPECT_NE(tmux.Capture().find("Runtime error 100: Disk read error SETUP2.PAK"), std::string::npos)
      << tmux.Capture();
}

TEST_F(TerminalTest, RestoredAfterSigintAndSigterm) {
  {
    TmuxSession tmux(KORVANT_SCREEN_PROBE, {"box", "Signál"});
    ASSERT_TRUE(tmux.WaitFor("Signál")) << tmux.Capture();
    tmux.SendKeys("C-c");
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
  tmux.Resize(60, 20);
  ASSERT_TRUE(tmux.WaitFor("80 x 25")) << tmux.Capture();
  tmux.SendKeys("Enter");  // not seen: the screen cannot be shown
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitFor("Velikost")) << tmux.Capture();
  tmux.SendKeys("Escape");
  ExpectTerminalRestored(tmux, "EXIT=11");
}

}  // namespace
}  // namespace korvant
