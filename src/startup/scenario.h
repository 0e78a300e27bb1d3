#pragma once
// The scenario: an optional text file named on the command line that selects, for an
// unattended installation, the blocks to install, their target directories and their files.
//
//   [Programy]            a section, named after a block (letter case does not matter)
//   #D C:\PROG            the block's target directory
//   // a comment
//   A.EXE, B.EXE, DATA\*.DBF

#include <optional>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "package/named_entry.h"
#include "text/counted_string.h"

namespace korvant {

// One entry per section, in file order: Name is the section name and Dir the section's
// default directory (both upper case), Value the file position just after the section's
// header line, Items the section's file list (absent when it lists no files). A later
// section of the same name as an earlier one is indexed but never found.
using ScenarioIndex = std::vector<NamedEntry>;

struct LoadedScenario {
  // Absent when no scenario was named or its file cannot be opened.
  std::optional<ScenarioIndex> index;
  // The name the file was looked for under: a name without a backslash gets the program
  // directory in front of it.
  CountedString<79> name;
};

// Reads the scenario `scenario_name` (empty: none). The file is opened read-only, so that
// it can be read from write-protected media; an input/output error while reading it ends
// the program with the run-time error for a failed read, and an index that would take more
// than a few bytes of memory per byte of the file with run-time error 203 (heap overflow).
LoadedScenario LoadScenario(DosServices& dos, std::string_view program_dir,
                            std::string_view scenario_name);

// Builds the index from an open scenario file, from its start; `name` names the file in
// the run-time error a failed read ends the program with.
ScenarioIndex ReadScenario(DosFile& file, std::string_view name);

}  // namespace korvant
