#pragma once
// Runs a shell command line, for the tests that need a POSIX shell itself (pipes into other
// tools, resource limits, the Debian package).

#include <string>

#include "support/run_command.h"

namespace korvant::testing {

// Standard output and standard error together.
CommandResult RunShellCommand(const std::string& command);

// The command as one shell command line that ends in the program itself (exec).
std::string ShellCommandLine(const Command& command);

// `text` quoted for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace korvant::testing
