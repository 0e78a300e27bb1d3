// The real program on an unlucky host: a file-size limit, a full device for the final
// directory, FIFOs where the installer's files should be. Each ends in a message or the
// usual prompt, never a silent death or a wait for ever, and the terminal is restored.

#include <sys/stat.h>

#include <csignal>

#include <gtest/gtest.h>

#include "support/installer_dist.h"
#include "support/shell_command.h"
#include "support/tmux_checks.h"

namespace korvant {
namespace {

using testing::CommandResult;
using testing::InstallerDist;
using testing::RunShellCommand;
using testing::ShellCommandLine;
using testing::ShellQuote;

PackageModel BigFilePackage() {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  std::string big;
  for (int i = 0; big.size() < 300000; ++i) big += std::to_string(i * 7919) + " ";
  block.stream.push_back(PackedFile{"BIG.DAT", 0x20, 0, big, std::nullopt});
  return model;
}

constexpr char kScenario[] = "[PROG]\r\n#D C:\\PROG\r\n*.*\r\n";

// Runs `command` under `timeout`, so that a program that waits for ever fails the test.
CommandResult RunWithin(const std::string& command, int seconds = 60) {
  return RunShellCommand("timeout " + std::to_string(seconds) + " sh -c " + ShellQuote(command));
}

// Under `ulimit -f` a write past the limit fails; the installer reports the file.
TEST(UnluckyHostTest, FileSizeLimitIsADiskWriteErrorNamingTheFile) {
  InstallerDist dist;
  dist.Pack(BigFilePackage());
  dist.Write("TYP.SCE", kScenario);
  CommandResult run = RunWithin("ulimit -f 100 && " + ShellCommandLine(dist.ScriptedCommand(R"(
    expect Instalace podle scenáře
    key Enter
  )", {"/SCE:TYP.SCE"})));
  EXPECT_EQ(run.exit_code, 101) << run.output;
  EXPECT_NE(run.output.find("Runtime error 101: disk write error C:\\PROG\\BIG.DAT"), std::string::npos)
      << run.output;
}

TEST(UnluckyHostTest, FinalDirectoryOnAFullDeviceIsReported) {
  InstallerDist dist;
  dist.Pack(BigFilePackage());
  for (const char* file : {"/dev/full", "/nonexistent/final.dir"}) {
    SCOPED_TRACE(file);
    CommandResult run = RunWithin(ShellCommandLine(dist.ScriptedCommand(R"(
      expect F3 Instalace
      key Alt-X
    )", {std::string("--final-dir-file=") + file})));
    EXPECT_EQ(run.exit_code, 74) << run.output;
    EXPECT_NE(run.output.find(std::string("korvant: cannot write ") + file), std::string::npos) << run.output;
  }
}

// A FIFO in the place of the first volume, the scenario or the message catalogue is a file
// that is not there: the installer says so, or does without it, as for a missing file.
TEST(UnluckyHostTest, FifosCountAsMissingFiles) {
  struct Case {
    const char* fifo;
    std::vector<std::string> extra;
    const char* script;
  };
  const Case cases[] = {
      {"SETUP1.PAK", {}, R"(
        expect F3 Instalace
        key F3
        expect A:\SETUP1.PAK
        key Enter
      )"},
      {"TYP.SCE", {"/SCE:TYP.SCE"}, R"(
        expect F3 Instalace
        key F3
        expect Nenalezen scenář instalace
        expect A:\TYP.SCE
        key Enter
      )"},
      {"KORVANT.MSG", {}, R"(
        expect F3 Instalace
        key Alt-X
      )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fifo);
    InstallerDist dist;
    dist.Pack(BigFilePackage());
    std::filesystem::remove(dist.dist() / c.fifo);
    ASSERT_EQ(::mkfifo((dist.dist() / c.fifo).c_str(), 0600), 0);
    CommandResult run = RunWithin(ShellCommandLine(dist.ScriptedCommand(c.script, c.extra)), 30);
    EXPECT_EQ(run.exit_code, 0) << run.output;
  }
}

class UnluckyTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// The same limit on a real terminal: the report comes on a restored terminal.
TEST_F(UnluckyTerminalTest, FileSizeLimitLeavesTheTerminalRestored) {
  InstallerDist dist;
  dist.Pack(BigFilePackage());
  dist.Write("TYP.SCE", kScenario);
  std::vector<std::string> args{"--fsize=65536", dist.program().string()};
  for (const std::string& arg : dist.Arguments({"/SCE:TYP.SCE"})) args.push_back(arg);
  TmuxSession tmux("prlimit", args);
  ASSERT_TRUE(tmux.WaitFor("Instalace podle scen")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ExpectTerminalRestored(tmux, "EXIT=101");
  EXPECT_NE(tmux.Capture().find("Runtime error 101: disk write error C:\\PROG\\BIG.DAT"), std::string::npos)
      << tmux.Capture();
}

// A fatal signal the installer does not expect still leaves the terminal as it was.
TEST_F(UnluckyTerminalTest, UnexpectedFatalSignalLeavesTheTerminalRestored) {
  InstallerDist dist;
  dist.Pack(BigFilePackage());
  TmuxSession tmux(dist.program().string(), dist.Arguments());
  ASSERT_TRUE(tmux.WaitFor("F3 Instalace")) << tmux.Capture();
  ASSERT_EQ(RunShellCommand("pkill -USR1 -P " + tmux.Query("#{pane_pid}")).exit_code, 0);
  ExpectTerminalRestored(tmux, "EXIT=" + std::to_string(128 + SIGUSR1));
}

}  // namespace
}  // namespace korvant
