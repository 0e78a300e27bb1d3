#pragma once
// Runs a shell command and collects what it printed, for tests of whole programs.

#include <string>

namespace korvant::testing {

struct CommandResult {
  int exit_code = -1;  // 128 + the signal when a signal ended it
  std::string output;  // standard output and standard error together
};

CommandResult RunCommand(const std::string& command);

// `text` quoted for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace korvant::testing
