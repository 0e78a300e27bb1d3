#pragma once
// Running another program and waiting for its end, as DOS's "load and execute" did. The
// program is started directly, never through a shell; its command tail is split at blanks
// into arguments. While it runs the installer ignores Ctrl-C (SIGINT and SIGQUIT on Linux,
// the console's Ctrl-C and Ctrl-Break on Windows), so that it reaches the child alone. Each
// call returns 0 when the program ran, whatever its own exit code, or the DOS error code that
// tells why it could not be started. One file per host behind it.

#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace korvant {

// Runs the program at a DOS path in the current directory of the current drive. Only a
// program of the host runs: on Linux an ELF file or a "#!" script, which gets the owner's exec
// bit that an installed file lacks; on Windows a Windows program (a PE file). Anything else, a
// 16-bit DOS or Windows program too, fails with error 11. Returns the DOS error of starting it
// (0 once it ran); `exit_status`, when given, gets the program's own status (on Linux 128 +
// the signal that ended it), or -1 when it did not run.
int ExecuteProgram(DosServices& dos, std::string_view program, std::string_view tail, int* exit_status = nullptr);

// Runs a host program named by the environment (a path, or a name looked up in PATH) in the
// current directory of the current drive.
int ExecuteHostProgram(DosServices& dos, const std::string& host_program, std::string_view tail,
                       int* exit_status = nullptr);

}  // namespace korvant
