#pragma once
// Puts the terminal back however the program ends: at a normal end the backend does it;
// this guard covers exit() from anywhere, an exception that nobody catches and every signal
// whose default action ends the process (SIGINT, SIGTERM, SIGHUP, SIGPIPE, the limits, the
// timers, and those of a crash), after which the signal's default action follows. A signal
// the process ignores stays ignored.
//
// Its state is process-wide by necessity: a signal handler has nothing else to reach.

#include <string_view>

struct termios;

namespace korvant {

namespace terminal_guard {

// Remembers how to restore the terminal: the modes to put back on `fd` and the bytes to
// write to it (leave the alternate screen, show the cursor, switch mouse reports off).
void Arm(int fd, const termios& saved_modes, std::string_view restore_bytes);

// Restores now if armed, then disarms. Safe to call more than once.
void RestoreNow();

// Forgets the terminal without touching it (the backend restored it itself).
void Disarm();

}  // namespace terminal_guard

}  // namespace korvant
