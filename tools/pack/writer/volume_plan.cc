/*
 * Splits a package image into volumes greedily: each volume ends at the latest allowed cut within
 * `volume_size` of its start, and the last one ends at the image size. PlanVolumes then checks the
 * volume count and the skipped ranges with LocateOffset, which maps an offset to a volume through
 * the same `ends` list.
 */
#include "pack/writer/volume_plan.h"

#include <algorithm>

namespace korvant {
namespace {

constexpr int kMaxVolumes = 255;

// The latest allowed cut in (start, limit], or -1.
int64_t LatestCut(const std::vector<PackageImage::CutRange>& ranges, int64_t start, int64_t limit) {
  // Needs `ranges` sorted by `first`; the range before `after` is the last one starting at or
  // before `limit`. With ranges [10,20] and [30,40] and start 0, limit 35 gives 35 and limit 25
  // gives 20.
  auto after = std::upper_bound(ranges.begin(), ranges.end(), limit,
                                [](int64_t value, const PackageImage::CutRange& r) { return value < r.first; });
  if (after == ranges.begin()) return -1;
  int64_t cut = std::min(std::prev(after)->last, limit);
  // A cut at `start` would make an empty volume and stall the loop in PlanVolumes.
  return cut > start ? cut : -1;
}

std::string PartAt(const PackageImage& image, int64_t offset) {
  auto after = std::upper_bound(image.landmarks.begin(), image.landmarks.end(), offset,
                                [](int64_t value, const PackageImage::Landmark& l) { return value < l.offset; });
  if (after == image.landmarks.begin()) return "the package";
  const PackageImage::Landmark& part = *std::prev(after);
  return part.what + " (from offset " + std::to_string(part.offset) + ")";
}

}  // namespace

bool PlanVolumes(const PackageImage& image, int64_t volume_size, std::vector<int64_t>& ends,
                 std::string& error) {
  ends.clear();
  const int64_t size = static_cast<int64_t>(image.bytes.size());
  int64_t start = 0;
  // A `volume_size` of 0 or less skips the loop and yields one volume.
  while (volume_size > 0 && size - start > volume_size) {
    int64_t limit = start + volume_size;
    int64_t cut = LatestCut(image.cut_ranges, start, limit);
    if (cut < 0) {
      error = "volume " + std::to_string(ends.size() + 1) + " cannot end within " +
              std::to_string(volume_size) + " bytes: " + PartAt(image, limit) +
              " cannot be split there";
      return false;
    }
    ends.push_back(cut);
    start = cut;
  }
  ends.push_back(size);
  if (ends.size() > kMaxVolumes) {
    error = "the package needs " + std::to_string(ends.size()) + " volumes; at most 255 are possible";
    return false;
  }
  for (const PackageImage::SkippedRange& range : image.skipped_ranges) {
    // An empty range would make `range.end - 1` fall before its start.
    if (range.begin == range.end) continue;
    int first = LocateOffset(ends, range.begin).volume;
    int last = LocateOffset(ends, range.end - 1).volume;
    if (last - first > 1) {
      error = "the bytes of " + range.what + " would span volumes " + std::to_string(first) +
              " to " + std::to_string(last) +
              "; the installer can skip them over one volume change only: use larger volumes";
      return false;
    }
  }
  return true;
}

VolumePosition LocateOffset(const std::vector<int64_t>& ends, int64_t offset) {
  // An offset equal to an end starts the next volume: with ends {100, 250}, offset 100 gives
  // volume 2, offset 0, and 250 gives volume 2, offset 150.
  auto volume = std::upper_bound(ends.begin(), ends.end(), offset);
  if (volume == ends.end()) --volume;  // the end of the package belongs to the last volume
  int64_t start = volume == ends.begin() ? 0 : *std::prev(volume);
  return {static_cast<int>(volume - ends.begin()) + 1, offset - start};
}

}  // namespace korvant
