#pragma once
// Values kept for the whole installation run.

#include <cstdint>
#include <optional>

#include "startup/named_entry.h"

namespace korvant {

struct RunState {
  bool more_blocks = false;   // MoreBlocks: another block follows
  int32_t overall_done = 0;   // OverallDone: bytes of the whole installation counted as done
  char default_drive = ' ';   // DefaultDrive: blank when none
  std::optional<BlockLog> block_log;  // BlockLog: absent until the run starts

  // The generated files of the run.
  CountedString<12> last_generated_name;  // the last file generated completely
};

}  // namespace korvant
