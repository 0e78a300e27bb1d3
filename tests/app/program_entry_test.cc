// Runs the real program to see start-up end well without a package, with odd arguments,
// without a screen, and with the final directory written.

#include <gtest/gtest.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

using testing::RunCommand;

TEST(ProgramEntryTest, HelpVersionAndWrongOptions) {
  auto version = RunCommand(std::string(KORVANT_BINARY) + " --version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.output.find("korvant"), std::string::npos);
  EXPECT_EQ(RunCommand(std::string(KORVANT_BINARY) + " --help").exit_code, 0);
  auto wrong = RunCommand(std::string(KORVANT_BINARY) + " --nonsense");
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_NE(wrong.output.find("unknown option --nonsense"), std::string::npos);
  EXPECT_EQ(RunCommand(std::string(KORVANT_BINARY) + " --drive 11=/x").exit_code, 2);
}

TEST(ProgramEntryTest, WithoutATerminalOrAScriptThereIsNoScreen) {
  auto run = RunCommand(std::string(KORVANT_BINARY) + " MISSING.PAK < /dev/null");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("--input-script"), std::string::npos) << run.output;
}

TEST(ProgramEntryTest, FinalDirectoryFileNamesTheCurrentDirectory) {
  testing::TempDir temp;
  temp.Write("quit.script", "expect F3 Instalace\nkey Alt-X\n");
  std::filesystem::path file = temp.path() / "final";
  auto run = RunCommand("cd " + temp.path().string() + " && " + KORVANT_BINARY +
                        " --final-dir-file=" + file.string() + " --drive=C=" +
                        temp.path().string() + " --input-script=quit.script MISSING.PAK < /dev/null");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(temp.Read("final"), temp.path().string() + "\n") << run.output;
}

}  // namespace
}  // namespace korvant
