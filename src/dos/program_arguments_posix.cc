/*
 * Copies each of the argc argv strings as it came, with no conversion.
 */
#include "dos/program_arguments.h"

namespace korvant {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace korvant
