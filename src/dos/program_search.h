#pragma once
// How a POSIX shell finds a program by the name it was started with.

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvant {

// argv[0] resolved against PATH and the current directory. The directory is made canonical,
// the final name is kept, so a symlink SETUP -> korvant is a program called SETUP. nullopt
// when it cannot be found.
std::optional<std::filesystem::path> ResolveProgramPath(std::string_view argv0,
                                                        std::string_view path_variable);

}  // namespace korvant
