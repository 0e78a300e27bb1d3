// The real korvant program in a real terminal (tmux): the package's shell comes up, help and
// the about box open and close, Alt-X ends it, and the terminal is as before, also after a
// run-time error.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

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

// A terminal that cannot show the screen is refused in one line that names the way to install
// without one, before anything is drawn.
TEST_F(TerminalShellTest, ADumbTerminalIsRefusedWithAPointerToTheUnattendedMode) {
  InstallerDist dist;
  dist.Pack(PackageWithHelp());
  std::vector<std::string> args = {"TERM=dumb", dist.program().string()};
  for (const std::string& arg : dist.Arguments()) args.push_back(arg);
  TmuxSession tmux("env", args);
  ASSERT_TRUE(tmux.WaitFor("EXIT=2")) << tmux.Capture();
  std::string screen = tmux.Capture();
  std::erase(screen, '\n');  // the line is longer than the pane is wide
  EXPECT_NE(screen.find("dumb"), std::string::npos) << screen;
  EXPECT_NE(screen.find("--unattended"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Instalace"), std::string::npos) << screen;
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "0");
}

// A terminal resized while the unpacking window waits for the next diskette: the window and
// the question move to the middle of the larger terminal, and the installation goes on.
TEST_F(TerminalShellTest, AResizeDuringTheUnpackingRecentresItsWindow) {
  PackageModel model;
  model.volume_size = 9000;
  model.write_catalogue = false;  // block by block
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  std::string data;
  for (uint32_t x = 1; data.size() < 20000;) {  // does not shrink much: it spans volumes
    x = x * 1103515245u + 12345u;
    data += static_cast<char>('A' + (x >> 16) % 26);
  }
  block.stream.push_back(PackedFile{"DATA.TXT", 0x20, 0, data, std::nullopt});
  InstallerDist dist;
  dist.Pack(model);
  const std::string second = dist.temp.Read("dist/SETUP2.PAK");
  std::filesystem::remove(dist.dist() / "SETUP2.PAK");

  TmuxSession tmux(dist.program().string(), dist.Arguments());
  ASSERT_TRUE(tmux.WaitFor("F3 Instalace")) << tmux.Capture();
  tmux.SendKeys("F3");
  ASSERT_TRUE(tmux.WaitFor("Adresář")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Vložte disketu číslo 2")) << tmux.Capture();
  const std::pair<int, int> window = PlaceOf(tmux.Capture(), "Instaluji do");
  const std::pair<int, int> question = PlaceOf(tmux.Capture(), "Vložte disketu");
  ASSERT_GE(window.first, 0) << tmux.Capture();
  tmux.Resize(100, 30);
  bool moved = false;
  for (int tries = 0; tries < 200 && !moved; ++tries) {
    const std::string screen = tmux.Capture();
    moved = PlaceOf(screen, "Instaluji do") == std::pair<int, int>{window.first + 2, window.second + 10} &&
            PlaceOf(screen, "Vložte disketu") == std::pair<int, int>{question.first + 2, question.second + 10};
    if (!moved) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(moved) << tmux.Capture();
  dist.Write("SETUP2.PAK", second);
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Instalace byla dokončena")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ExpectTerminalRestored(tmux, "EXIT=0");
  EXPECT_EQ(dist.temp.Read("c/PROG/DATA.TXT"), data);
}

// Running out of memory in the middle of the start-up (a large scenario in a memory limit)
// is run-time error 203 on a restored terminal. The sanitizers' allocator ends the program
// on its own instead of reporting the failure, so only a build without them can show it.
TEST_F(TerminalShellTest, OutOfMemoryIsRunTimeError203WithTheTerminalRestored) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the program itself when memory runs out";
#endif
  InstallerDist dist;
  dist.Pack(PackageWithHelp());
  std::string scenario;
  std::string line;
  for (int i = 0; i < 18; ++i) line += "FILE" + std::to_string(1000 + i) + ".EXE, ";
  line += "\r\n";
  for (int section = 0; scenario.size() < (48u << 20); ++section) {
    scenario += "[S" + std::to_string(section) + "]\r\n";
    for (int i = 0; i < 100; ++i) scenario += line;
  }
  dist.Write("BIG.SCE", scenario);
  std::vector<std::string> args{"--as=" + std::to_string(128 << 20), dist.program().string()};
  for (const std::string& arg : dist.Arguments({"/SCE:BIG.SCE"})) args.push_back(arg);
  TmuxSession tmux("prlimit", args);
  ExpectTerminalRestored(tmux, "EXIT=203");
  EXPECT_NE(tmux.Capture().find("Runtime error 203: heap overflow"), std::string::npos) << tmux.Capture();
}

}  // namespace
}  // namespace korvant
