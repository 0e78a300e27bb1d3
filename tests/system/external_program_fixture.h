#pragma once
// The external program run from an installer whose drives C: and D: are temporary
// directories: the program's directory is C:\APP, the installer stands in D:\WORK.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dos/program_exit.h"
#include "support/host_quirks.h"
#include "system/external_program.h"
#include "system_fixture.h"

namespace korvant::testing {

class ExternalProgramTest : public ::testing::Test, public testing::SystemFixture {
 protected:
  ExternalProgramTest() {
    installer.startup.external_command_dir = "C:\\APP";
    std::filesystem::create_directories(temp.path() / "c/APP");
    std::filesystem::create_directories(temp.path() / "d/WORK");
    installer.dos.SelectDrive('D');
    installer.dos.ChangeDir("D:\\WORK");
    SetEnvironment("COMSPEC", std::nullopt);
  }
  ~ExternalProgramTest() override { SetEnvironment("COMSPEC", std::nullopt); }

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

}  // namespace korvant::testing
