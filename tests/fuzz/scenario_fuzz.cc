// The scenario reader: any scenario file gives an index whose sections lie in the file and
// whose file lists are absent or not empty, or the named run-time error for an index too
// large for the file (heap overflow), never a crash or a hang.

#include "dos/fatal_error.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "startup/scenario.h"

namespace korvant::fuzz {

int FuzzScenario(const uint8_t* data, std::size_t size) {
  DosFile file = MemoryFile(data, size);
  ScenarioIndex index;
  try {
    index = ReadScenario(file, "A:\\FUZZ.SCE");
  } catch (const FatalError& error) {
    FuzzCheck(error.code() == kRtHeapOverflow, "the only run-time error of a readable scenario is heap overflow");
    return 0;
  }
  for (std::size_t i = 0; i < index.size(); ++i) {
    const NamedEntry& section = index[i];
    FuzzCheck(section.value > 0 && section.value <= static_cast<int64_t>(size),
              "a section starts in the file, after its header");
    FuzzCheck(!section.items || !section.items->empty(), "a file list is absent or has items");
    std::optional<std::size_t> found = FindEntry(section.name.str(), index, index.size());
    FuzzCheck(found && *found <= i, "a section is found by its name, or an earlier one of that name");
  }
  return 0;
}

}  // namespace korvant::fuzz
