#pragma once
// The questions an unattended run cannot answer safely end it with a named error: its name
// and exit status stand in korvant(1), so that a provisioning script can tell them apart.

#include <string>

namespace korvant {

enum class NamedError {
  kVolumeMissing,     // the next package volume is missing or not the right one
  kDirectoryNotMade,  // a target directory cannot be made
  kNoSpace,           // too little free space (or no such drive) for what is to be installed
  kNoSafeAnswer,      // any other question that offers only "try again" or "give up"
};

// Exit statuses of a run that ends without an error of its own.
inline constexpr int kExitInstalled = 0;
inline constexpr int kExitNotInstalled = 1;

// The name printed on standard error ("volume-missing", ...).
std::string ErrorName(NamedError error);
// The exit status of a run that ended with the error.
int ErrorExitStatus(NamedError error);

}  // namespace korvant
