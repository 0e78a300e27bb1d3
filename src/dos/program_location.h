#pragma once
// Where the program itself lives, in host and in DOS terms.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/drive_map.h"
#include "dos/host_files.h"

namespace korvant {

// The program file as the user started it, with the directory made canonical. On Linux it is
// argv[0] resolved against PATH (ResolveProgramPath), the final name kept, so a symlink
// SETUP -> korvant is a program called SETUP; on Windows the file the system started (a copy
// SETUP.EXE of the installer is a program called SETUP.EXE). nullopt when it cannot be found.
std::optional<std::filesystem::path> OwnProgramFile(std::string_view argv0);

// The program's full DOS path (upper case, code page 852). Its directory is the drive that
// the user mapped explicitly and that holds it (plus the path below that drive's root, when
// that fits the 67 bytes of a DOS directory); otherwise drive A:, which is then mapped to the
// program's directory. nullopt with `problem` set for a name that code page 852 cannot spell,
// or when the user mapped A: to a directory that does not hold the program.
std::optional<std::string> ProgramDosPath(const std::filesystem::path& program, DriveMap& drives,
                                          std::string& problem);

}  // namespace korvant
