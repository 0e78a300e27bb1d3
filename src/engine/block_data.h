#pragma once
// The data of one block, unpacked with the progress display the prompts open for it.

#include <cstdint>

#include "engine/unpack_parts.h"

namespace korvant {

// Unpacks the current block's data at the package's position: its additional files, then
// its command stream. A block without additional files whose stream is empty (FE 'E', or
// the end of the package) opens no dialog. Sets MoreBlocks when another block follows;
// `aborted` is true when the user stopped the installation, a volume was refused, a file
// could not be made or the stream is damaged.
void RunBlockData(const UnpackParts& parts, bool& aborted);

// The screen row of the progress dialog's top edge: one row below the block's banner text,
// at most row 8; row 3 without a banner.
uint8_t UnpackDialogTopRow(const BlockHeader& block);

}  // namespace korvant
