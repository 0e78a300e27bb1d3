/*
 * Holds a run-time code and optional file name; Report leaves out the file when empty, giving
 * "Runtime error 2: <what>".
 */
#include "dos/fatal_error.h"

namespace korvant {

FatalError::FatalError(int code, std::string what, std::string file)
    : std::runtime_error(std::move(what)), code_(code), file_(std::move(file)) {}

std::string FatalError::Report() const {
  std::string report = "Runtime error " + std::to_string(code_) + ": " + what();
  if (!file_.empty()) report += " " + file_;
  return report;
}

void ThrowFatal(int code, const std::string& what, const std::string& file) {
  throw FatalError(code, what, file);
}

}  // namespace korvant
