#pragma once
// The bytes of a whole package before it is cut into volumes, with the places where a
// volume may end.

#include <cstdint>
#include <string>
#include <vector>

#include "pack/manifest/package_model.h"
#include "pack/writer/pack_observer.h"
#include "pack/writer/parallel_compress.h"

namespace korvant {

struct PackageImage {
  std::string bytes;

  // Offsets at which a volume may end (such a volume holds the bytes before the offset), as
  // closed ranges in rising order: inside the compressed bytes of a file (at least one of
  // them on each side), after the FE 'I' of a patch record and inside its bytes (at least
  // one after the cut), and after the FE 'E' that ends a block when another block follows.
  // Nowhere else: not inside a header, a record, a number or between two commands.
  struct CutRange {
    int64_t first, last;
  };
  std::vector<CutRange> cut_ranges;

  // Ranges that the installer steps over with at most one change of volume when it skips a
  // file or a block: the compressed bytes of each file and the bytes of each patch.
  struct SkippedRange {
    int64_t begin, end;
    std::string what;
  };
  std::vector<SkippedRange> skipped_ranges;

  // Where the parts begin, for messages: the package header, the block headers, the files.
  struct Landmark {
    int64_t offset;
    std::string what;
  };
  std::vector<Landmark> landmarks;

  std::vector<int64_t> block_offsets;  // where each block mark is
  std::vector<int32_t> block_sizes;    // what the progress counts for each block's files
};

// Lays out the package. False, with a message naming the block and field, when a value does
// not fit its encoding: a version that is not 4 bytes, a string over 255 bytes, a file name
// over 12, a text, blob, list or patch over 65535 bytes or entries, a background picture that
// is not 80 x 23 cells, a field of version 3.10 in an older package, a total beyond 32 bits.
// `observer`, when given, hears of every file packed. The files are compressed first, on
// the threads that `compression` asks for; the image is the same whatever their number.
bool BuildPackageImage(const PackageModel& model, PackageImage& image, std::string& error,
                       PackObserver* observer = nullptr, const CompressionOptions& compression = {});

}  // namespace korvant
