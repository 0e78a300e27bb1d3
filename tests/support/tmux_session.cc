/*
 * Runs a program inside a detached tmux session on a private server and talks to it by running
 * tmux commands through popen. The constructor writes run.sh into a temporary directory of the
 * session's own. That script saves the program's pid, prints its exit code on the pane and saves
 * stty -a afterwards, in files that ProgramPid and ModesAfterExit read. The destructor kills the
 * server and removes the directory.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/shell_command.h"

namespace korvant {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool TmuxSession::Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& program, const std::vector<std::string>& args) {
  static int counter = 0;
  // The name joins the process id with a counter within the process, so sessions of one test
  // process, and of test processes running side by side, get separate servers.
  socket_ = "korvant-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  directory_ = (std::filesystem::temp_directory_path() / socket_).string();
  std::filesystem::create_directories(directory_);
  std::string command = "exec env LC_ALL=C LANG=C " + testing::ShellQuote(program);
  for (const std::string& arg : args) {
    command += ' ';
    command += testing::ShellQuote(arg);
  }
  // The inner sh writes its own pid ($$) and then execs the program, so the pid file holds the
  // program's pid. The sleep keeps the pane open to be captured after EXIT= appears.
  std::ofstream script(directory_ + "/run.sh");
  // The shell outlives a Ctrl-C meant for the program (the program gets its own default).
  script << "trap : INT\n"
         << "sh -c " << testing::ShellQuote("echo $$ > " + directory_ + "/pid; " + command) << "\n"
         << "echo EXIT=$?\n"
         << "stty -a > " << directory_ << "/stty\n"
         << "sleep 60\n";
  script.close();
  // -f /dev/null keeps any tmux configuration of the user out of the session.
  Tmux("-f /dev/null new-session -d -x 80 -y 25 -s probe " + testing::ShellQuote("sh " + directory_ + "/run.sh"));
}

TmuxSession::~TmuxSession() {
  Tmux("kill-server");
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string TmuxSession::Tmux(const std::string& arguments) {
  // The tmux client runs in a UTF-8 locale with -u so that captured panes come back as UTF-8,
  // whatever the C locale the program runs in.
  std::string command = "LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " " + arguments + " 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

std::string TmuxSession::Capture() { return Tmux("capture-pane -p -t probe"); }

bool TmuxSession::WaitFor(const std::string& text) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool TmuxSession::WaitForGone(const std::string& text) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Capture().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void TmuxSession::SendKeys(const std::string& keys) { Tmux("send-keys -t probe " + keys); }

std::string TmuxSession::Query(const std::string& format) {
  // The format is quoted because the command goes through the shell and formats hold # and braces.
  std::string answer = Tmux("display-message -p -t probe " + testing::ShellQuote(format));
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

void TmuxSession::Resize(int width, int height) {
  Tmux("resize-window -t probe -x " + std::to_string(width) + " -y " + std::to_string(height));
}

// atoi gives 0 while the pid file is still missing or empty.
int TmuxSession::ProgramPid() { return std::atoi(ReadFile(directory_ + "/pid").c_str()); }

std::string TmuxSession::ModesAfterExit() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string modes;
  // The file is read again until it holds icanon, since stty writes it only after the program
  // ends. After 5 seconds, whatever was read last is returned.
  while (modes.find("icanon") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    modes = ReadFile(directory_ + "/stty");
  }
  return modes;
}

}  // namespace korvant
