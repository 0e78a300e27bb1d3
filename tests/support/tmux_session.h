#pragma once
// Runs a program in a detached tmux window of 80 x 25 on a private tmux server, to test the
// real terminal: the pane can be read as text, keys sent, and after the program ends the
// shell in the pane records its exit code and the terminal modes.

#include <string>
#include <vector>

namespace korvant {

class TmuxSession {
 public:
  // Whether tmux can be run here.
  static bool Available();

  // Starts `program` with `args` in a C locale (the program must not rely on the locale
  // for UTF-8). Afterwards the pane shows "EXIT=<code>".
  TmuxSession(const std::string& program, const std::vector<std::string>& args);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The pane's text (UTF-8), one line per row.
  std::string Capture();
  // Waits (up to a few seconds) until the pane shows `text`; false when it never does.
  bool WaitFor(const std::string& text);
  // Waits (likewise) until the pane no longer shows `text`.
  bool WaitForGone(const std::string& text);
  // tmux key names: "Enter", "Escape", "C-c", "M-k", or literal text.
  void SendKeys(const std::string& keys);
  // A tmux format for the pane, such as "#{alternate_on}".
  std::string Query(const std::string& format);
  void Resize(int width, int height);
  // The process id of the program while it runs.
  int ProgramPid();
  // `stty -a` as the shell saw the terminal after the program ended.
  std::string ModesAfterExit();

 private:
  std::string Tmux(const std::string& arguments);

  std::string socket_;
  std::string directory_;
};

}  // namespace korvant
