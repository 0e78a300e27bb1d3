// The real korvant program in a real terminal (tmux): the package's shell comes up, help and
// the about box open and close, Alt-X ends it, and the terminal is as before, also after a
// run-time error.

#include <gtest/gtest.h>

#include "support/installer_dist.h"
#include "support/tmux_checks.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::InstallerDist;

PackageModel PackageWithHelp() {
  PackageModel model;
  model.help.text = Utf8ToCp852("Nápověda k instalaci").value();
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  block.stream.push_back(PackedFile{"README.TXT", 0x20, 0, "Hello", std::nullopt});
  return model;
}

class TerminalShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalShellTest, ShellHelpAboutAndAltX) {
  InstallerDist dist;
  dist.Pack(PackageWithHelp());
  TmuxSession tmux(dist.program().string(), dist.Arguments());
  ASSERT_TRUE(tmux.WaitFor("F3 Instalace")) << tmux.Capture();
  std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("  ≡  Instalace  Pomoc  Konec"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" Alt-X Konec  F1 Pomoc  F3 Instalace  F10 Menu"), std::string::npos);
  EXPECT_NE(screen.find("░░░░░░░░░░░░░░░░"), std::string::npos);
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "1");

  tmux.SendKeys("F1");
  ASSERT_TRUE(tmux.WaitFor("Nápověda k instalaci")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("<ESC> ukončení nápovědy"), std::string::npos);
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForGone("Nápověda k instalaci")) << tmux.Capture();
  tmux.SendKeys("F10");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("O programu")) << tmux.Capture();
  tmux.SendKeys("Enter");
  tmux.SendKeys("M-x");
  ExpectTerminalRestored(tmux, "EXIT=0");
}

TEST_F(TerminalShellTest, RunTimeErrorInTheHeaderLeavesTheTerminalRestored) {
  InstallerDist dist;
  dist.Pack(PackageWithHelp());
  dist.Write("SETUP1.PAK", dist.temp.Read("dist/SETUP1.PAK").substr(0, 11));  // in the picture length
  TmuxSession tmux(dist.program().string(), dist.Arguments());
  ExpectTerminalRestored(tmux, "EXIT=100");
  EXPECT_NE(tmux.Capture().find("Runtime error 100: "), std::string::npos) << tmux.Capture();
}

}  // namespace
}  // namespace korvant
