/*
 * Gives tests a POSIX shell. RunShellCommand runs one line through popen and collects its merged
 * output and exit code. ShellQuote and ShellCommandLine turn a Command into one line that such a
 * shell can run.
 */
#include "support/shell_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace korvant::testing {

CommandResult RunShellCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  int status = ::pclose(pipe);
  // A process killed by a signal reports 128 plus the signal number, as shells do; SIGKILL (9),
  // for example, gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // A single quote cannot stand inside single quotes, so it closes the quote, adds an escaped
      // quote and reopens it: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string ShellCommandLine(const Command& command) {
  std::string line;
  if (!command.directory.empty()) line += "cd " + ShellQuote(command.directory.string()) + " && ";
  line += "exec";
  if (!command.environment.empty()) {
    line += " env";
    for (const std::string& change : command.environment) {
      line += change.find('=') == std::string::npos ? " -u " + ShellQuote(change) : " " + ShellQuote(change);
    }
  }
  for (const std::string& arg : command.args) line += " " + ShellQuote(arg);
  line += " <" + (command.input.empty() ? std::string("/dev/null") : ShellQuote(command.input.string()));
  if (!command.collect_standard_output) line += " >/dev/null";
  return line;
}

}  // namespace korvant::testing
