// The external program as a POSIX host runs it: shell scripts given the exec bit, COMSPEC a
// host program, links, signals.

#include <csignal>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "external_program_fixture.h"

namespace korvant {
namespace {

using testing::ExternalProgramTest;

TEST_F(ExternalProgramTest, HostScriptRunsInTheWorkingDirectoryWithItsTail) {
  WriteScript("c/APP/show.sh");
  EXPECT_EQ(Run("  show.sh  /A  /b "), 0);
  EXPECT_EQ(Ran(), Host("c/APP") + "[/A]\n[/B]\n");
  EXPECT_NE(std::filesystem::status(temp.path() / "c/APP/show.sh").permissions() &
                std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
  ExpectBackWhereItWas();
}

TEST_F(ExternalProgramTest, BatchFileThroughComspec) {
  WriteScript("comspec.sh");
  chmod((temp.path() / "comspec.sh").c_str(), 0755);
  setenv("COMSPEC", (temp.path() / "comspec.sh").c_str(), 1);
  EXPECT_EQ(Run("setup.bat /q"), 0);
  EXPECT_EQ(Ran(), Host("c/APP") + "[/C]\n[C:\\APP\\SETUP]\n[/Q]\n");
  ExpectBackWhereItWas();
}

// The program's name comes from the package: one that leaves the block's directory is not
// started, and the file it names gets no exec bit.
TEST_F(ExternalProgramTest, NamesLeavingTheDirectoryAreRefused) {
  WriteScript("c/EXT.SH");
  WriteScript("d/EXT.SH");
  WriteScript("c/APP/SUB/OK.SH");
  for (const char* command : {"..\\EXT.SH", "..\\..\\EXT.SH /A", "SUB\\..\\..\\EXT.SH", "../EXT.SH",
                              "D:EXT.SH", "D:\\EXT.SH", "..\\EXT.BAT"}) {
    SCOPED_TRACE(command);
    prompts.suspended = prompts.resumed = 0;
    EXPECT_EQ(Run(command), 3);
    ExpectBackWhereItWas();
  }
  EXPECT_EQ(Ran(), "(not run)");
  for (const char* script : {"c/EXT.SH", "d/EXT.SH"}) {
    EXPECT_EQ(std::filesystem::status(temp.path() / script).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none) << script;
  }
  prompts.suspended = prompts.resumed = 0;
  EXPECT_EQ(Run("SUB\\OK.SH"), 0);  // a subdirectory of the block's directory is fine
  EXPECT_EQ(Ran(), Host("c/APP"));
}

// A link in the program's place is not made executable through.
TEST_F(ExternalProgramTest, ProgramThatIsALinkGetsNoExecBit) {
  WriteScript("outside/REAL.SH");
  std::filesystem::create_symlink(temp.path() / "outside/REAL.SH", temp.path() / "c/APP/LINK.SH");
  EXPECT_EQ(Run("LINK.SH"), 5);
  EXPECT_EQ(std::filesystem::status(temp.path() / "outside/REAL.SH").permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
  EXPECT_EQ(Ran(), "(not run)");
}

// Ctrl-C while the program runs reaches the program alone.
TEST_F(ExternalProgramTest, InterruptsReachOnlyTheChild) {
  WriteScript("c/APP/INT.SH", "kill -INT $PPID\nkill -QUIT $PPID\nkill -INT $$\necho after >> \"" +
                                  (temp.path() / "ran.txt").string() + "\"\n");
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  EXPECT_EQ(Run("INT.SH"), 0);
  EXPECT_EQ(Ran(), Host("c/APP"));  // the child itself stopped at its own SIGINT
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}


TEST_F(ExternalProgramTest, AScriptWhoseInterpreterIsMissingIsNotFound) {
  Write("c/APP/BROKEN.SH", "#!/nonexistent/interpreter\n");
  EXPECT_EQ(Run("BROKEN.SH"), 2);
  ExpectBackWhereItWas();
}

}  // namespace
}  // namespace korvant
