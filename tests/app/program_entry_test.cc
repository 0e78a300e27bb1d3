// Runs the real program to see start-up end well without a package, with odd arguments,
// without a screen, and with the final directory written.

#include <gtest/gtest.h>

#include "dos/host_files.h"
#include "support/host_quirks.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

using testing::RunCommand;

TEST(ProgramEntryTest, HelpVersionAndWrongOptions) {
  auto version = RunCommand({{KORVANT_BINARY, "--version"}});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.output.find("korvant"), std::string::npos);
  EXPECT_EQ(RunCommand({{KORVANT_BINARY, "--help"}}).exit_code, 0);
  auto wrong = RunCommand({{KORVANT_BINARY, "--nonsense"}});
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_NE(wrong.output.find("unknown option --nonsense"), std::string::npos);
  EXPECT_EQ(RunCommand({{KORVANT_BINARY, "--drive", "11=/x"}}).exit_code, 2);
}

TEST(ProgramEntryTest, WithoutATerminalOrAScriptThereIsNoScreen) {
  auto run = RunCommand({{KORVANT_BINARY, "MISSING.PAK"}});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("--input-script"), std::string::npos) << run.output;
}

TEST(ProgramEntryTest, FinalDirectoryFileNamesTheCurrentDirectory) {
  testing::TempDir temp;
  temp.Write("quit.script", "expect F3 Instalace\nkey Alt-X\n");
  // A name with Czech letters: the option's value is UTF-8 on every host.
  std::filesystem::path file = temp.path() / HostPathFromUtf8("konečný adresář");
  testing::Command command{{KORVANT_BINARY, "--final-dir-file=" + Utf8Of(file), "--drive=C=" + Utf8Of(temp.path()),
                            "--input-script=quit.script", "MISSING.PAK"}};
  command.directory = temp.path();
  auto run = RunCommand(command);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(testing::FromHostText(temp.Read("konečný adresář")), Utf8Of(temp.path()) + "\n") << run.output;
}

}  // namespace
}  // namespace korvant
