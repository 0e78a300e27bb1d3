#include <string>
#include <vector>

#include "app/program_entry.h"

int main(int argc, char** argv) {
  return korvant::ProgramEntry(std::vector<std::string>(argv, argv + argc));
}
