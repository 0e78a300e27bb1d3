// A scenario recorded from an installation made by a user in a real terminal (a block
// unchecked in the overview, a directory changed), replayed with no terminal on a fresh
// target: the same tree, byte for byte, with the same time stamps and attributes.

#include <filesystem>

#include <gtest/gtest.h>

#include "support/installer_dist.h"
#include "support/run_command.h"
#include "support/small_packages.h"
#include "support/tmux_checks.h"
#include "support/tree_snapshot.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::InstallerDist;

TEST(RecordedScenarioTest, ReplayingWhatTheUserChoseMakesTheSameTree) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const auto started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  const PackageModel model = testing::DemoPackage();
  InstallerDist on_screen;
  on_screen.Pack(model);
  const fs::path recorded = on_screen.temp.path() / "RECORDED.SCE";
  {
    TmuxSession tmux(on_screen.program().string(), on_screen.Arguments({"--record-scenario=" + recorded.string()}));
    auto step = [&](const std::string& shown, const std::string& keys) {
      ASSERT_TRUE(tmux.WaitFor(shown)) << tmux.Capture();
      tmux.SendKeys(keys);
    };
    step("F3 Instalace", "F3");
    step("nápověda k instalaci", "F3");
    // The base program goes to C:\KORVDEMO2 (the documentation follows it), the examples
    // are left out.
    step("Přehled instalace", "Tab");
    tmux.SendKeys("Tab");
    tmux.SendKeys("End");
    tmux.SendKeys("2");
    tmux.SendKeys("Tab");
    tmux.SendKeys("Tab");
    tmux.SendKeys("Space");
    step("C:\\KORVDEMO2\\DOC", "Enter");
    step("Opravdu instalovat ?", "Enter");
    step("Klávesou Enter se vrátíte do instalace", "Enter");  // the demo's program on the terminal
    step("Děkujeme, že jste nainstalovali Korvant Demo", "Enter");
    ExpectTerminalRestored(tmux, "EXIT=0");
  }
  ASSERT_TRUE(fs::exists(on_screen.drive_c() / "KORVDEMO2/DOC"));
  ASSERT_FALSE(fs::exists(on_screen.drive_c() / "KORVDEMO2/PRIKLADY"));
  const std::string scenario = on_screen.temp.Read("RECORDED.SCE");
  EXPECT_EQ(scenario.rfind("[ZAKLAD]\r\n#D C:\\KORVDEMO2\r\n", 0), 0u) << scenario;
  EXPECT_EQ(scenario.find("[PRIKLADY]"), std::string::npos) << scenario;

  InstallerDist replay;
  replay.Pack(model);
  replay.Write("RECORDED.SCE", scenario);
  testing::Command command = replay.Command({"--unattended", "/SCE:RECORDED.SCE"});
  command.collect_standard_output = false;
  auto run = testing::RunCommand(command);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(testing::TreeDifferences(testing::SnapshotTree(on_screen.drive_c(), started),
                                     testing::SnapshotTree(replay.drive_c(), started)),
            "");
}

}  // namespace
}  // namespace korvant
