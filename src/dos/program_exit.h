#pragma once
// Ending the installer at once with an exit code of its own choosing and a line for the
// standard output, as when the program it was to run at the end could not be started. Like
// a fatal error it is thrown where that happens and caught only in the program entry, which
// restores the terminal before it writes the line.

#include <string>

namespace korvant {

class ProgramExit {
 public:
  ProgramExit(int code, std::string line) : code_(code), line_(std::move(line)) {}
  int code() const { return code_; }
  const std::string& line() const { return line_; }

 private:
  int code_;
  std::string line_;
};

}  // namespace korvant
