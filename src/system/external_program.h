#pragma once
// The one program a package may run after a complete installation, in the directory of the
// block that names it.

#include <string>
#include <string_view>

#include "system/system_change.h"

namespace korvant {


// The program and its command tail built from a block's command text.
struct ExternalCall {
  bool through_comspec = false;  // a ".BAT" runs through the COMSPEC interpreter
  std::string program;           // DOS path of at most 80 bytes, or COMSPEC's value
  std::string parameters;        // at most 80 bytes
};

// From the command (blanks trimmed, upper case) and the working directory: "X.BAT /Q" runs
// COMSPEC with "/C <dir>\X /Q"; "PROG.EXE /A" runs "<dir>\PROG.EXE" with "/A"; the tail
// keeps its blanks.
ExternalCall BuildExternalCall(std::string_view command, std::string_view work_dir,
                               std::string_view comspec);

// Runs `command` (ExternalCommand) in `work_dir` (ExternalCommandDir) with the screen handed over to it, then comes
// back to the current directory it found. When the program cannot be started the installer
// ends: a ProgramExit with the DOS error code and "chyba cislo N pri volani externiho
// programu". A working directory that cannot be entered is a fatal error.
void RunExternalProgram(const SystemChange& change, std::string_view work_dir, std::string_view command);

}  // namespace korvant
