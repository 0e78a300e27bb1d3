#pragma once
// Values kept for the whole installation run.

#include <cstdint>
#include <optional>

#include "package/named_entry.h"
#include "text/counted_string.h"

namespace korvant {

struct RunState {
  bool more_blocks = false;   // MoreBlocks: another block follows
  int32_t overall_done = 0;   // OverallDone: bytes of the whole installation counted as done
  char default_drive = ' ';   // DefaultDrive: blank when none
  std::optional<BlockLog> block_log;  // BlockLog: absent until the run starts

  // The directories the end of a complete installation uses.
  CountedString<67> final_dir;  // FinalDir: entered at the end; empty for none
  CountedString<67> temp_dir;   // TempDir: cleared and removed at the end; empty for none

  // The installation overview's choice between asking block by block and going straight on.
  bool step_mode = true;  // StepMode

  // The generated files of the run.
  CountedString<12> last_generated_name;  // the last file generated completely

  // The overall progress panel: made once per run, its bar only grows.
  bool overall_panel_shown = false;  // OverallBar exists
  uint8_t overall_shown = 0;         // OverallShown: the last percentage drawn

  // How the run ended: every block dealt with and at least one installed. A caller with no
  // screen to show the closing message on turns it into its exit status.
  bool complete = false;
};

}  // namespace korvant
