#pragma once
// Package volumes (one per diskette) and walking over the data of a skipped block.

#include <cstdint>

#include "package/package_reader.h"

namespace korvant {

// Closes the open volume, makes `n` the current one and opens its file, asking for the
// diskette as long as needed. False when the user gave up. With checksums in force the
// volume is checked whole first; one that does not match ends the installer.
bool InsertVolume(PackageReader& reader, uint8_t n);

// Opens the next volume to continue a range of bytes that runs past the end of the open
// one. False when the user gave up at the prompt. A volume that holds no byte cannot
// continue anything: it was cut short, the run-time error 100 naming it.
bool ContinueOnNextVolume(PackageReader& reader);

// The run-time error 100 for a volume that ends before the bytes that must lie in it: a
// volume cut short (or emptied), naming the open volume.
[[noreturn]] void ShortVolumeError(PackageSource& source);

// Moves forward by `count` bytes, continuing once on the next volume. False when the next
// volume was refused; a next volume too short to hold the rest was cut short (run-time
// error 100 naming it).
bool SkipPackageBytes(PackageReader& reader, int32_t count);

// Walks over the command stream of the current block without writing anything, counting
// its `block_total` into `overall_done` (wrapping at 32 bits); sets `more_blocks` when
// another block follows and leaves it alone at the end of the package. False when the
// stream is damaged or a volume was refused.
bool SkipBlockData(PackageReader& reader, int32_t block_total, int32_t& overall_done, bool& more_blocks);

}  // namespace korvant
