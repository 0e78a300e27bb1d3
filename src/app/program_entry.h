#pragma once
// The program entry of `korvant`: host options, drive map, program location, the start-up
// sequence, and the fatal run-time error.

#include <string>
#include <vector>

namespace korvant {

// `argv` with the program name first; returns the exit code.
int ProgramEntry(const std::vector<std::string>& argv);

// The same with the arguments main() received, read as the host gives them (UTF-8).
int ProgramEntry(int argc, char** argv);

}  // namespace korvant
