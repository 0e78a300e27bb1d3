/*
 * Reads a signing password from KORVANT_SIGN_PASSWORD or, failing that, from /dev/tty with echo
 * turned off. ReadHidden saves the terminal settings in g_saved and g_terminal, which the signal
 * handler uses to put echo back if the user interrupts. It then installs that handler before
 * switching echo off, and removes it once the settings are back.
 */
#include "pack/commands/password_prompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace korvant {
namespace {

// The terminal as it was before the echo went off, for the signal handler.
int g_terminal = -1;
termios g_saved;

// Restores the saved terminal settings, then re-raises with the default action so the process
// still ends as that signal would normally end it.
void RestoreAndReraise(int signal_number) {
  tcsetattr(g_terminal, TCSAFLUSH, &g_saved);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// One line typed on `terminal` with the echo off; nullopt when nothing could be read.
std::optional<std::string> ReadHidden(int terminal, const char* prompt) {
  // If this fails (not a terminal), it returns before any handler is installed or any setting is
  // changed.
  if (tcgetattr(terminal, &g_saved) != 0) return std::nullopt;
  g_terminal = terminal;
  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
  struct sigaction restore {}, previous[std::size(kSignals)];
  restore.sa_handler = RestoreAndReraise;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &restore, &previous[i]);
  termios quiet = g_saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(terminal, TCSAFLUSH, &quiet);
  (void)!write(terminal, prompt, std::strlen(prompt));
  std::string line;
  char c;
  bool ended = false;
  // End of file or a read error before a newline leaves `ended` false, so the partial line is
  // dropped.
  while (read(terminal, &c, 1) == 1) {
    if (c == '\n' || c == '\r') {
      ended = true;
      break;
    }
    line.push_back(c);
  }
  tcsetattr(terminal, TCSAFLUSH, &g_saved);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
  (void)!write(terminal, "\n", 1);
  if (!ended) return std::nullopt;
  return line;
}

}  // namespace

std::optional<std::string> ReadSigningPassword(const char* prompt, bool confirm, std::string& error) {
  if (const char* value = std::getenv("KORVANT_SIGN_PASSWORD")) return std::string(value);
  // Opening /dev/tty reaches the terminal even when standard input is redirected.
  int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) {
    error = "no password: set KORVANT_SIGN_PASSWORD or run on a terminal";
    return std::nullopt;
  }
  std::optional<std::string> password = ReadHidden(terminal, prompt);
  std::optional<std::string> again;
  // The confirmation is asked only after a first password was read.
  if (password && confirm) again = ReadHidden(terminal, "Password (again): ");
  close(terminal);
  if (!password || (confirm && !again)) {
    error = "no password was typed";
    return std::nullopt;
  }
  if (confirm && *again != *password) {
    error = "the two passwords differ";
    return std::nullopt;
  }
  return password;
}

}  // namespace korvant
