#pragma once
// Unpacking one compressed item of the package into memory (the header's blobs and
// picture). The progress counters are left untouched.

#include <cstddef>
#include <cstdint>
#include <string>

#include "package/package_reader.h"

namespace korvant {

// How often the compressed bytes of one item may continue on a next volume.
enum class ItemSpan : uint8_t {
  kAnyVolumes,  // a blob of a header: as many as it needs
  kTwoVolumes,  // a file's item: once, as the skip over a file that is left out goes
};

// The compressed bytes of one item, read from the package in pieces and continued on the
// next volume when the item runs past the end of the open one. A volume that ends before
// the item may (an empty one, or one more change than `span` allows) was cut short: the
// run-time error 100 naming it.
class PackageItemSource {
 public:
  PackageItemSource(PackageReader& reader, int32_t compressed_length, ItemSpan span = ItemSpan::kAnyVolumes);
  // Reads up to `capacity` of the item's bytes; 0 when the item is used up or the user gave
  // up at the volume prompt.
  std::size_t Read(uint8_t* buffer, std::size_t capacity);
  // Moves past compressed bytes that the decoder did not need, so that the next field is
  // read where it begins. False when a volume was refused.
  bool SkipRest();
  bool aborted() const { return aborted_; }

 private:
  PackageReader& reader_;
  int32_t left_;
  ItemSpan span_;
  bool changed_volume_ = false;
  bool aborted_ = false;
};

// Reads the item's compressed length and unpacks `unpacked_length` bytes, continuing on the
// next volume when the item runs past the end of this one. When the user gives up at the
// volume prompt, the bytes not unpacked stay zero.
std::string UnpackToMemory(PackageReader& reader, int32_t unpacked_length);

}  // namespace korvant
