/*
 * Runs a command on POSIX through fork and execvpe. The child's standard error, and its standard
 * output unless that is turned off, go into one pipe that the parent drains. EnvironmentFor merges
 * the command's changes into the current environment, Pointers makes null-ended char* arrays, and
 * StartChild sets up descriptors before exec. RunCommand polls the pipe, reaps the child without
 * blocking and kills it at the deadline.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>

#include "support/run_command.h"

extern char** environ;

namespace korvant::testing {
namespace {

// The tests' environment with the command's changes, as "NAME=VALUE" entries.
std::vector<std::string> EnvironmentFor(const Command& command) {
  // Keyed by name, so a later entry replaces an earlier one with the same name, and the entries
  // come out sorted by name.
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text;
  }
  for (const std::string& change : command.environment) {
    std::size_t equals = change.find('=');
    if (equals == std::string::npos) {
      variables.erase(change);
    } else {
      variables[change.substr(0, equals)] = change;
    }
  }
  std::vector<std::string> entries;
  for (auto& [name, entry] : variables) entries.push_back(std::move(entry));
  return entries;
}

// The pointers stay valid only while `texts` lives and none of its strings is resized.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child between fork and exec: only calls that are safe there. Never returns.
[[noreturn]] void StartChild(const Command& command, int output, const char* input, char** argv, char** envp) {
  if (command.detached) setsid();
  int in = open(input, O_RDONLY);
  int null_out = open("/dev/null", O_WRONLY);
  // A failed setup ends the child with 127, the same code as a failed exec.
  if (in < 0 || null_out < 0) _exit(127);
  dup2(in, STDIN_FILENO);
  dup2(command.collect_standard_output ? output : null_out, STDOUT_FILENO);
  dup2(output, STDERR_FILENO);
  if (!command.directory.empty() && chdir(command.directory.c_str()) != 0) _exit(127);
  execvpe(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

CommandResult RunCommand(const Command& command) {
  CommandResult result;
  if (command.args.empty()) return result;
  std::vector<std::string> args = command.args;
  std::vector<std::string> environment = EnvironmentFor(command);
  // All of these are built before fork, so the child only reads them.
  std::vector<char*> argv = Pointers(args), envp = Pointers(environment);
  std::string input = command.input.empty() ? "/dev/null" : command.input.string();

  int pipe_ends[2];
  // O_CLOEXEC keeps both pipe ends out of the executed program, except the copies that dup2 makes
  // onto its standard descriptors.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return result;
  pid_t child = fork();
  if (child == 0) StartChild(command, pipe_ends[1], input.c_str(), argv.data(), envp.data());
  // The parent closes its own write end; otherwise read would never see end of file.
  close(pipe_ends[1]);
  if (child < 0) {
    close(pipe_ends[0]);
    return result;
  }

  // Reads until the program has ended, then takes what is left; a program it started in the
  // background that still holds the output open does not keep the test waiting.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(command.timeout_seconds);
  int status = 0;
  bool output_open = true;
  char buffer[4096];
  for (;;) {
    if (output_open) {
      pollfd readable{pipe_ends[0], POLLIN, 0};
      if (poll(&readable, 1, 50) > 0) {
        ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
        if (n > 0) result.output.append(buffer, static_cast<std::size_t>(n));
        // Zero bytes means every writer has closed the pipe, so from then on the loop only sleeps
        // until the child is reaped.
        if (n == 0) output_open = false;
      }
    } else {
      usleep(20000);
    }
    if (waitpid(child, &status, WNOHANG) == child) {
      // Non-blocking, so the last drain stops at what is buffered instead of waiting on a
      // background process that still holds the pipe.
      fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
      for (ssize_t n; output_open && (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
      }
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.timed_out = true;
      break;
    }
  }
  close(pipe_ends[0]);
  // For example, a child killed by SIGKILL (9) gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace korvant::testing
