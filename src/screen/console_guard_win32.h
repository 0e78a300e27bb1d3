#pragma once
// Puts the console back however the program ends: the input modes and the buffer that it
// showed. At a normal end the backend does it; this guard covers Ctrl-C, Ctrl-Break and the
// closing of the console, exit() from anywhere, an exception that nobody catches and a crash,
// after which the usual ending follows.
//
// Its state is process-wide by necessity: a control handler runs on a thread of its own.

#include <windows.h>

namespace korvant::console_guard {

// Remembers the console as it is now: the input modes, the buffer shown and, on wine's
// console, its visible cells and cursor (that buffer cannot be shown again by making it active
// there). Installs the handlers once per process. Restores nothing until armed.
void Save(HANDLE input, HANDLE shown_output);

// The program has taken the console; from now on every way out restores it.
void Arm();

// Whether the program holds the console now.
bool Armed();

// Restores now if armed, then disarms. Safe to call more than once and from any thread.
void RestoreNow();

}  // namespace korvant::console_guard
