#pragma once
// Why a file of the package may not be used: it does not match the checksum file beside the
// package, the checksum file or its signature cannot be trusted, or a file the check needs is
// not there. Found by the package readers; the user is told through PackagePrompts.

#include <string>

namespace korvant {

enum class IntegrityProblem {
  kDamaged,               // the file does not match its checksum
  kNotListed,             // the checksum file has no line for the file
  kMissing,               // a file the check needs is not there
  kChecksumFileUnusable,  // the checksum file cannot be read as one
  kSignatureRefused,      // the signature of the checksum file is damaged or not by the trusted key
};

struct IntegrityFailure {
  IntegrityProblem problem = IntegrityProblem::kDamaged;
  std::string path;    // the file's DOS path, as the user is told it
  std::string detail;  // what exactly is wrong, for the run-time error's line
};

// The run-time error code that ends the installer for `problem`: 2 (file not found) for a
// missing file, 100 (disk read error) for everything else, which is damage or a refusal.
int IntegrityErrorCode(IntegrityProblem problem);

}  // namespace korvant
