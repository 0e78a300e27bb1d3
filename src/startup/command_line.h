#pragma once
// The installer's own command line and the search for its package.

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "startup/startup_state.h"

namespace korvant {

// PlatformKind of a DOS version: 2 for 5.50, 1 for any 7.x, 3 for exactly 8.00, else 0.
uint8_t PlatformKindOf(uint8_t major, uint8_t minor);

// Takes the arguments apart ("/SCE:name", "/F", a package name), builds the package name
// from them or from the program's name, and opens the first volume; failing that, opens the
// package whose name is bound into the end of the program file. `program_path` is the
// program's full DOS path.
void ParseCommandLine(StartupState& state, DosServices& dos, std::string_view program_path,
                      const std::vector<std::string>& args);

// The package name bound into the end of a program file (a zero byte, up to 12 characters
// and 0xFF 0xFF); empty when the file carries none. A program file that cannot be opened or
// read ends the process with the run-time error.
std::string ReadBoundPackageName(DosServices& dos, std::string_view program_path);

}  // namespace korvant
