/*
 * Tests for BuildExternalCall and RunExternalProgram. BuildExternalCall splits a command into the
 * program, prefixed by the working directory, and its tail. A .BAT command is routed through
 * COMSPEC with /C. RunExternalProgram reports a program that cannot start by throwing ProgramExit
 * with a code, and the fixture returns that code. If the working directory cannot be entered, it
 * throws FatalError before prompts are suspended.
 */
#include "system/external_program.h"

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "external_program_fixture.h"

namespace korvant {
namespace {

using testing::ExternalProgramTest;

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
  // The program path is capped at 80 characters.
  EXPECT_EQ(BuildExternalCall(std::string(90, 'P'), "C:\\APP", "").program.size(), 80u);
}

TEST_F(ExternalProgramTest, ProgramsThatCannotBeStarted) {
  // These leading bytes are the DOS executable signature, which the host cannot run, so the exit
  // code is 11.
  Write("c/APP/DOSPROG.EXE", "MZ\x90\x00");
  // A directory carrying a program's name gives code 5.
  std::filesystem::create_directories(temp.path() / "c/APP/SUB.EXE");
  struct Case {
    const char* command;
    int code;
  };
  const Case cases[] = {
      {"MISSING.EXE", 2},        {"C:\\TOOLS\\X.EXE", 3},  {"NODIR\\X.EXE /A", 3},
      {"DOSPROG.EXE", 11},       {"SUB.EXE", 5},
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

TEST_F(ExternalProgramTest, WorkingDirectoryThatCannotBeEntered) {
  // C:\GONE has no host folder, so code 3 comes as a FatalError, and prompts are never suspended.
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

}  // namespace
}  // namespace korvant
