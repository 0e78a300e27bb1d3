// The demo's English twin installed in a real terminal: with korvant-pack's English
// catalogue and the demo's own messages, no screen of the installation holds a Czech letter.
// (The about box is not catalogued: its maker lines stay as they are in any language.)

#include <gtest/gtest.h>

#include <filesystem>

#include "pack/manifest/manifest.h"
#include "support/installer_dist.h"
#include "support/tmux_checks.h"

namespace korvant {
namespace {

using testing::InstallerDist;

// The screen as text, with the place of the first Czech letter on it; empty when none.
std::string FirstCzechLetter(const std::string& screen) {
  for (const char* letter : {"á", "č", "ď", "é", "ě", "í", "ň", "ó", "ř", "š", "ť", "ú", "ů", "ý",
                             "ž", "Á", "Č", "Ď", "É", "Ě", "Í", "Ň", "Ó", "Ř", "Š", "Ť", "Ú",
                             "Ů", "Ý", "Ž"}) {
    if (screen.find(letter) != std::string::npos) return letter;
  }
  return {};
}

TEST(EnglishDemoTest, EveryScreenOfTheInstallationIsEnglish) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  PackageModel model;
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadManifest(std::filesystem::path(KORVANT_SOURCE_DIR) / "examples/demo-en/demo.toml",
                           model, problems))
      << problems.front();
  InstallerDist dist;
  dist.Pack(model);
  TmuxSession tmux(dist.program().string(), dist.Arguments());
  auto expect_english = [&](const std::string& text) {
    ASSERT_TRUE(tmux.WaitFor(text)) << tmux.Capture();
    const std::string screen = tmux.Capture();
    EXPECT_EQ(FirstCzechLetter(screen), "") << screen;
  };
  expect_english("F3 Install");
  tmux.SendKeys("F3");
  expect_english("installation help");
  tmux.SendKeys("F3");
  expect_english("Total:");
  tmux.SendKeys("Enter");
  expect_english("Do you really want to install ?");
  tmux.SendKeys("y");
  expect_english("Press Enter to return");
  tmux.SendKeys("Enter");
  expect_english("Thank you for installing Korvant Demo.");
  tmux.SendKeys("Enter");
  ExpectTerminalRestored(tmux, "EXIT=0");
}

}  // namespace
}  // namespace korvant
