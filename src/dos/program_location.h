#pragma once
// Where the program itself lives, in host and in DOS terms.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/drive_map.h"

namespace korvant {

// The program file as the user started it: argv[0] resolved against PATH and the current
// directory. The directory is made canonical, the final name is kept, so a symlink
// SETUP -> korvant is a program called SETUP. nullopt when it cannot be found.
std::optional<std::filesystem::path> ResolveProgramPath(std::string_view argv0,
                                                        std::string_view path_variable);

// The program's full DOS path (upper case, code page 852). Its directory is the drive that
// the user mapped explicitly and that holds it (plus the path below that drive's root, when
// that fits the 67 bytes of a DOS directory); otherwise drive A:, which is then mapped to the
// program's directory. nullopt with `problem` set for a name that code page 852 cannot spell,
// or when the user mapped A: to a directory that does not hold the program.
std::optional<std::string> ProgramDosPath(const std::filesystem::path& program, DriveMap& drives,
                                          std::string& problem);

}  // namespace korvant
