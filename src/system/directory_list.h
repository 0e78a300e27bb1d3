#pragma once
// The directory list file: one line per block of the run, in the order the blocks were
// dealt with, holding the block's target directory, or empty for a block not installed.

#include "system/system_change.h"

#include <string>

#include "package/named_entry.h"

namespace korvant {


// Writes the run's `block_log` (none: no lines) into `dir_list_file` (DirListFile, already
// the full path), overwriting a read-only file and giving it its read-only attribute back.
// When the file cannot be created, kCannotOpenListFile is shown (unless switched off) and
// nothing is written; so also when the package named a file outside the target (`refused`).
void WriteDirectoryList(const SystemChange& change, const std::string& dir_list_file, bool refused,
                        const BlockLog* block_log);

}  // namespace korvant
