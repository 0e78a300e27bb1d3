#pragma once
// Runs a program directly, never through a shell, and collects what it printed, for tests of
// whole programs. One file per host behind it (run_command_posix.cc, run_command_win32.cc);
// the arguments reach the program exactly as given, whatever characters they hold.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korvant::testing {

struct Command {
  Command() = default;
  Command(std::vector<std::string> program_and_arguments) : args(std::move(program_and_arguments)) {}

  // The program, then its arguments, in UTF-8. A program without a folder is looked for
  // where the host looks for programs (PATH).
  std::vector<std::string> args;
  // Where the program starts; empty: where the tests run.
  std::filesystem::path directory;
  // Changes to the tests' environment: "NAME=VALUE" sets a variable, "NAME" alone removes it.
  std::vector<std::string> environment;
  // Standard input; empty: the null device.
  std::filesystem::path input;
  // False: standard output goes to the null device and only standard error is collected.
  bool collect_standard_output = true;
  // True: the program has no terminal of the tests' (a session of its own on POSIX, no
  // console on Windows).
  bool detached = false;
  // After this long the program is ended and the result says so.
  int timeout_seconds = 120;
};

struct CommandResult {
  int exit_code = -1;  // 128 + the signal when a signal ended it
  bool timed_out = false;
  std::string output;  // standard output and standard error together, as they came
};

CommandResult RunCommand(const Command& command);

}  // namespace korvant::testing
