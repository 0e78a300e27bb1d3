#pragma once
// Cutting a package into volumes of a given size, only where the installer can go on with
// the next volume.

#include <cstdint>
#include <string>
#include <vector>

#include "pack/writer/package_image.h"

namespace korvant {

// The end offset of each volume, the last one the image's size: every volume as full as
// `volume_size` (0: no limit) and the cuts allow. False, with a message naming the part that
// cannot be split, when no cut fits, when a skipped range would span more than two volumes
// (the installer changes volume once while skipping) or when more than 255 volumes are
// needed.
bool PlanVolumes(const PackageImage& image, int64_t volume_size, std::vector<int64_t>& ends,
                 std::string& error);

// Where a package offset lies: the volume number (from 1) and the offset in that volume.
struct VolumePosition {
  int volume;
  int64_t offset;
};
VolumePosition LocateOffset(const std::vector<int64_t>& ends, int64_t offset);

}  // namespace korvant
