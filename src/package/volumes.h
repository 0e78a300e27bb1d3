#pragma once
// Package volumes (one per diskette) and walking over the data of a skipped block.

#include <cstdint>

namespace korvant {

struct Installer;

// Closes the open volume, makes `n` the current one and opens its file, asking for the
// diskette as long as needed. False when the user gave up.
bool InsertVolume(Installer& installer, uint8_t n);

// Moves forward by `count` bytes, continuing once on the next volume. False when the next
// volume was refused.
bool SkipPackageBytes(Installer& installer, int32_t count);

// Walks over the command stream of the current block without writing anything; sets
// MoreBlocks when another block follows. False when the stream is damaged or a volume was
// refused.
bool SkipBlockData(Installer& installer);

}  // namespace korvant
