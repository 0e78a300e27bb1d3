#pragma once
// The one fatal error of the installer: a run-time error with the classic code. It is
// thrown where the process must end at once (a failed strict read of the package, an
// unexpected input/output error on a written file) and caught only in the program entry,
// which restores the terminal, prints "Runtime error NNN: <what> <file>" and exits with NNN.

#include <stdexcept>
#include <string>

namespace korvant {

enum RuntimeErrorCode : int {
  kRtFileNotFound = 2,
  kRtPathNotFound = 3,
  kRtAccessDenied = 5,
  kRtDiskRead = 100,
  kRtDiskWrite = 101,
  kRtFileNotOpen = 103,
  kRtHeapOverflow = 203,
};

class FatalError : public std::runtime_error {
 public:
  FatalError(int code, std::string what, std::string file);

  int code() const { return code_; }
  const std::string& file() const { return file_; }
  // "Runtime error NNN: <what> <file>"
  std::string Report() const;

 private:
  int code_;
  std::string file_;
};

[[noreturn]] void ThrowFatal(int code, const std::string& what, const std::string& file = {});

}  // namespace korvant
