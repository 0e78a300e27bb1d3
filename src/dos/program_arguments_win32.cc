/*
 * Rebuilds the arguments from the UTF-16 command line and converts each to UTF-8.
 */
#include <windows.h>
#include <shellapi.h>

#include "dos/host_files.h"
#include "dos/program_arguments.h"

namespace korvant {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // If the system cannot split the command line, the narrow argv is used as it is.
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8Of(std::filesystem::path(wide[i])));
  // The array comes as one block that LocalFree releases.
  LocalFree(wide);
  return arguments;
}

}  // namespace korvant
