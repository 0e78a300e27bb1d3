#include "unattended/named_errors.h"

namespace korvant {
namespace {

struct ErrorRow {
  NamedError error;
  const char* name;
  // Above the run-time errors' DOS and run-time library numbers, which exit with their own.
  int exit_status;
};

constexpr ErrorRow kErrors[] = {
    {NamedError::kVolumeMissing, "volume-missing", 120},
    {NamedError::kDirectoryNotMade, "directory-not-made", 121},
    {NamedError::kNoSpace, "no-space", 122},
    {NamedError::kNoSafeAnswer, "no-safe-answer", 123},
};

const ErrorRow& RowOf(NamedError error) {
  for (const ErrorRow& row : kErrors) {
    if (row.error == error) return row;
  }
  return kErrors[3];
}

}  // namespace

std::string ErrorName(NamedError error) { return RowOf(error).name; }

int ErrorExitStatus(NamedError error) { return RowOf(error).exit_status; }

}  // namespace korvant
