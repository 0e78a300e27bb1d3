#pragma once
// The program entry of `korvant`: host options, drive map, program location, the start-up
// sequence, and the fatal run-time error.

#include <string>
#include <vector>

namespace korvant {

// `argv` with the program name first; returns the exit code.
int ProgramEntry(const std::vector<std::string>& argv);

}  // namespace korvant
