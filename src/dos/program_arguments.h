#pragma once
// The program's arguments as UTF-8 text. One file per host behind it: on Linux argv as it
// came; on Windows the UTF-16 command line taken apart as the runtime's wmain does, since
// the narrow argv there is in the code page of the moment and loses every other letter.

#include <string>
#include <vector>

namespace korvant {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace korvant
