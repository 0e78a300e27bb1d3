#pragma once
// The block catalogue: one record per block, telling the installation overview about each
// block in advance, with the volume and offset where the block begins.

#include <cstdint>
#include <string>
#include <vector>

#include "pack/manifest/package_model.h"
#include "pack/writer/package_image.h"

namespace korvant {

// Record layout: volume (word), title, name, default directory, condition (counted
// strings), flags, flags 2 (bytes), position (long), size A (long), reserved (byte),
// size (long). Unless overridden: the block's title, its name (the title when it has
// none), its target directory, condition and flags, size A equal to the size, and the size
// the progress counts for its files. False when a string exceeds 255 bytes.
bool BuildCatalogue(const PackageModel& model, const PackageImage& image,
                    const std::vector<int64_t>& volume_ends, std::string& bytes, std::string& error);

}  // namespace korvant
