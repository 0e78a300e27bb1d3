// Runs the real program to see start-up end well without a package, with odd arguments, and
// with the final directory written.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"

namespace korvant {
namespace {

// Exit code and merged standard output and error of one shell command.
struct RunResult {
  int exit_code;
  std::string output;
};

// Runs the command through popen with stderr joined to stdout; if the pipe cannot be opened, the
// exit code stays -1. A process ended by a signal is reported as 128 plus the signal number.
RunResult RunCommand(const std::string& command) {
  RunResult result{-1, {}};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
  int status = ::pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

TEST(ProgramEntryTest, HelpVersionAndWrongOptions) {
  RunResult version = RunCommand(std::string(KORVANT_BINARY) + " --version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.output.find("korvant"), std::string::npos);
  EXPECT_EQ(RunCommand(std::string(KORVANT_BINARY) + " --help").exit_code, 0);
  RunResult wrong = RunCommand(std::string(KORVANT_BINARY) + " --nonsense");
  // An unknown option exits with 2 and names the option in the output.
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_NE(wrong.output.find("unknown option --nonsense"), std::string::npos);
  // A drive value with 11 before = is rejected at start-up with exit code 2 as well.
  EXPECT_EQ(RunCommand(std::string(KORVANT_BINARY) + " --drive 11=/x").exit_code, 2);
}

TEST(ProgramEntryTest, FinalDirectoryFileNamesTheCurrentDirectory) {
  testing::TempDir temp;
  std::filesystem::path file = temp.path() / "final";
  // Runs in the temporary directory with C: mapped there, a package that does not exist, and stdin
  // from /dev/null. The final-dir file must still hold the current directory followed by a
  // newline.
  RunResult run = RunCommand("cd " + temp.path().string() + " && " + KORVANT_BINARY +
                             " --final-dir-file=" + file.string() + " --drive=C=" +
                             temp.path().string() + " MISSING.PAK < /dev/null");
  EXPECT_EQ(temp.Read("final"), temp.path().string() + "\n") << run.output;
}

}  // namespace
}  // namespace korvant
