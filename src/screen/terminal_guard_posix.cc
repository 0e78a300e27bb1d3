#include "screen/terminal_guard_posix.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace korvant::terminal_guard {
namespace {

// Every signal whose default action ends the process: those a user or the system sends,
// the limits (CPU time, file size), the timers, and those of a crash (an abort, a bad memory
// access, an arithmetic or instruction fault, a bad system call, a trap), where putting the
// terminal back is still safe: it takes a write and a mode change only. A signal the process
// ignores stays ignored.
constexpr int kSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGABRT,   SIGSEGV,
                            SIGBUS,  SIGFPE,    SIGILL,  SIGPIPE, SIGALRM,   SIGUSR1,
                            SIGUSR2, SIGXCPU,   SIGXFSZ, SIGSYS,  SIGTRAP,   SIGVTALRM,
                            SIGPROF, SIGIO,     SIGPWR,  SIGSTKFLT};

volatile std::sig_atomic_t armed = 0;
int terminal_fd = -1;
struct termios saved;
char restore[256];
std::size_t restore_length = 0;
struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];
bool handlers_installed = false;
bool exit_hook_registered = false;
std::terminate_handler previous_terminate = nullptr;

// Only async-signal-safe calls from here on.
void RestoreTerminal() {
  if (!armed) return;
  armed = 0;
  std::size_t done = 0;
  while (done < restore_length) {
    ssize_t n = write(terminal_fd, restore + done, restore_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(terminal_fd, TCSADRAIN, &saved);
}

void OnSignal(int signal_number) {
  RestoreTerminal();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
}

void OnExit() { RestoreTerminal(); }

// An exception that nobody catches: the terminal first, then the usual report and abort.
[[noreturn]] void OnTerminate() {
  RestoreTerminal();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

void InstallHandlers() {
  if (handlers_installed) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    sigaction(kSignals[i], &action, &previous[i]);
    if (previous[i].sa_handler == SIG_IGN) sigaction(kSignals[i], &previous[i], nullptr);
  }
  handlers_installed = true;
}

void RemoveHandlers() {
  if (!handlers_installed) return;
  for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    sigaction(kSignals[i], &previous[i], nullptr);
  }
  handlers_installed = false;
}

}  // namespace

void Arm(int fd, const termios& saved_modes, std::string_view restore_bytes) {
  armed = 0;
  terminal_fd = fd;
  saved = saved_modes;
  restore_length = restore_bytes.size() < sizeof restore ? restore_bytes.size() : sizeof restore;
  std::memcpy(restore, restore_bytes.data(), restore_length);
  if (!exit_hook_registered) {
    std::atexit(OnExit);
    previous_terminate = std::set_terminate(OnTerminate);
    exit_hook_registered = true;
  }
  InstallHandlers();
  armed = 1;
}

void RestoreNow() {
  RestoreTerminal();
  RemoveHandlers();
}

void Disarm() {
  armed = 0;
  RemoveHandlers();
}

}  // namespace korvant::terminal_guard
