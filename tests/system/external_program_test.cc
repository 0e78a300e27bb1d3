#include "system/external_program.h"

#include <csignal>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "dos/program_exit.h"
#include "system_fixture.h"

namespace korvant {
namespace {

TEST(ExternalCallTest, ProgramAndTail) {
  struct Case {
    const char* command;
    bool through_comspec;
    const char* program;
    const char* parameters;
  };
  const Case cases[] = {
      {"SETUP.BAT /Q", true, "/bin/comspec", "/C C:\\APP\\SETUP /Q"},
      {"SETUP.BAT", true, "/bin/comspec", "/C C:\\APP\\SETUP"},
      {"X.BATCH.BAT", true, "/bin/comspec", "/C C:\\APP\\XCH.BAT"},  // the first ".BAT" goes
      {"PROG.EXE  /A  /B", false, "C:\\APP\\PROG.EXE", " /A  /B"},
      {"PROG.EXE", false, "C:\\APP\\PROG.EXE", ""},
      {"C:\\TOOLS\\X.EXE", false, "C:\\APP\\C:\\TOOLS\\X.EXE", ""},
  };
  for (const Case& c : cases) {
    ExternalCall call = BuildExternalCall(c.command, "C:\\APP", "/bin/comspec");
    EXPECT_EQ(call.through_comspec, c.through_comspec) << c.command;
    EXPECT_EQ(call.program, c.program) << c.command;
    EXPECT_EQ(call.parameters, c.parameters) << c.command;
  }
  EXPECT_EQ(BuildExternalCall(std::string(90, 'P'), "C:\\APP", "").program.size(), 80u);
}

class ExternalProgramTest : public ::testing::Test, public testing::SystemFixture {
 protected:
  ExternalProgramTest() {
    installer.startup.external_command_dir = "C:\\APP";
    std::filesystem::create_directories(temp.path() / "c/APP");
    std::filesystem::create_directories(temp.path() / "d/WORK");
    installer.dos.SelectDrive('D');
    installer.dos.ChangeDir("D:\\WORK");
    unsetenv("COMSPEC");
  }
  ~ExternalProgramTest() override { unsetenv("COMSPEC"); }

  // A shell script that records its working directory and its arguments in RAN.TXT.
  void WriteScript(const std::string& relative, const std::string& extra = {}) {
    Write(relative, "#!/bin/sh\npwd > \"" + (temp.path() / "ran.txt").string() +
                        "\"\nfor a in \"$@\"; do echo \"[$a]\"; done >> \"" +
                        (temp.path() / "ran.txt").string() + "\"\n" + extra);
  }
  std::string Ran() { return Exists("ran.txt") ? Read("ran.txt") : "(not run)"; }
  std::string Host(const char* relative) { return (temp.path() / relative).string() + "\n"; }

  // Runs the command; returns the exit of the installer, 0 when it goes on.
  int Run(const char* command) {
    installer.startup.external_command = command;
    try {
      RunExternalProgram(installer.change(), installer.startup.external_command_dir.str(), installer.startup.external_command.str());
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.line(), "chyba cislo " + std::to_string(exit.code()) + " pri volani externiho programu");
      return exit.code();
    }
    return 0;
  }
  void ExpectBackWhereItWas() {
    EXPECT_EQ(installer.dos.CurrentDrive(), 'D');
    EXPECT_EQ(installer.dos.CurrentDir(), "D:\\WORK");
    EXPECT_EQ(prompts.suspended, 1);
    EXPECT_EQ(prompts.resumed, 1);
  }
};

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

TEST_F(ExternalProgramTest, ProgramsThatCannotBeStarted) {
  Write("c/APP/DOSPROG.EXE", "MZ\x90\x00");
  std::filesystem::create_directories(temp.path() / "c/APP/SUB.EXE");
  Write("c/APP/BROKEN.SH", "#!/nonexistent/interpreter\n");
  struct Case {
    const char* command;
    int code;
  };
  const Case cases[] = {
      {"MISSING.EXE", 2},        {"C:\\TOOLS\\X.EXE", 3},  {"NODIR\\X.EXE /A", 3},
      {"DOSPROG.EXE", 11},       {"SUB.EXE", 5},           {"BROKEN.SH", 2},
      {"SETUP.BAT", 2},  // COMSPEC not set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    prompts.suspended = prompts.resumed = 0;
    EXPECT_EQ(Run(c.command), c.code);
    ExpectBackWhereItWas();
  }
  EXPECT_EQ(Ran(), "(not run)");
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

TEST_F(ExternalProgramTest, WorkingDirectoryThatCannotBeEntered) {
  installer.startup.external_command_dir = "C:\\GONE";
  installer.startup.external_command = "X.EXE";
  try {
    RunExternalProgram(installer.change(), installer.startup.external_command_dir.str(), installer.startup.external_command.str());
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 3);
  }
  EXPECT_EQ(prompts.suspended, 0);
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

}  // namespace
}  // namespace korvant
