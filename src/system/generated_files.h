#pragma once
// The file a block writes into its target directory after its files are installed, made
// from the template the block carries.

#include "package/block_header.h"
#include "system/system_change.h"

namespace korvant {


// Writes the block's OutputFileName from OutputFileData, with the run's `block_log` (none:
// empty) and `last_generated_name` (the last file generated completely, updated here). A template that begins with "!"
// does not overwrite an existing file without the user's consent: kOutputFileExists offers to
// overwrite it, to give another name (the file name dialog) or to stop. False when the user
// stops the installation; true otherwise, also when the file is skipped or cannot be
// created (a name from the package that would leave the target directory counts as such).
bool WriteGeneratedFile(const SystemChange& change, BlockHeader& block, const BlockLog* block_log,
                        CountedString<12>& last_generated_name);

}  // namespace korvant
