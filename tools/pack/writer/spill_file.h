#pragma once
// A nameless work file for what does not fit in memory, gone when it is closed. One file per
// host behind it: tmpfile() where it works; on Windows, whose tmpfile() wants to write into
// the root of the current drive, a file in the user's folder for temporary files.

#include <cstdio>

namespace korvant {

// The open work file, or nullptr when none can be made.
std::FILE* OpenSpillFile();

}  // namespace korvant
