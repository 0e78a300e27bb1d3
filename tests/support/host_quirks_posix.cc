/*
 * The POSIX side of the host quirks, where nothing needs adapting except the process environment
 * and how a program is placed.
 */
#include "support/host_quirks.h"

#include <cstdlib>

namespace korvant::testing {

bool RunningUnderWine() { return false; }

bool HostNamesAreUnicode() { return false; }

std::string FromHostText(std::string text) { return text; }

void AdaptDemoToHost(PackageModel&) {}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    // The final 1 overwrites a value that is already set.
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

std::filesystem::path PlaceProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                                   const std::string& name) {
  std::filesystem::path placed = folder / name;
  // This throws if `placed` already exists, so each name can be placed once per folder.
  std::filesystem::create_symlink(program, placed);
  return placed;
}

}  // namespace korvant::testing
