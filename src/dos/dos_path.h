#pragma once
// DOS paths taken apart: a drive letter and the components below its root, with "." and
// ".." already applied (".." never climbs above the root).

#include <string>
#include <string_view>
#include <vector>

namespace korvant {

struct DosPath {
  char drive = 'C';                     // upper case
  std::vector<std::string> components;  // code page 852 names below the drive's root

  // "C:\DIR\FILE" (the root is "C:\").
  std::string ToString() const;
};

// Parses `path` relative to the current drive and that drive's current directory (given as
// components). Both "\" and "/" separate components. `current_dir_of` gives the current
// directory of any drive.
template <typename CurrentDirOf>
DosPath ParseDosPath(std::string_view path, char current_drive, CurrentDirOf current_dir_of);

// A name that no host file can carry (empty, NUL, "/", control bytes or wildcards).
bool IsValidDosName(std::string_view name);

namespace detail {
void ApplyComponents(std::string_view rest, std::vector<std::string>& components);
char DriveOf(std::string_view& path, char current_drive);
}  // namespace detail

template <typename CurrentDirOf>
DosPath ParseDosPath(std::string_view path, char current_drive, CurrentDirOf current_dir_of) {
  DosPath result;
  result.drive = detail::DriveOf(path, current_drive);
  if (path.empty() || (path[0] != '\\' && path[0] != '/')) {
    result.components = current_dir_of(result.drive);
  }
  detail::ApplyComponents(path, result.components);
  return result;
}

}  // namespace korvant
