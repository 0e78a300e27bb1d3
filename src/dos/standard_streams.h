#pragma once
// Whether the standard streams reach a person at a terminal (a console on Windows) or a file
// or pipe. One file per host behind it.

namespace korvant {

enum class StandardStream { kInput, kOutput, kError };

bool IsTerminal(StandardStream stream);

}  // namespace korvant
