#pragma once
// Reading one compressed item of the package: its bytes across volumes, the decoding pass
// that takes them, and the unpacking into memory (the header's blobs and picture). The
// progress counters are left untouched.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "codec/lzhuf_decoder.h"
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

// A decoding pass over an item of the package: the compressed bytes come from `source`,
// the decoded bytes go to `output`, piece by piece (nowhere when it is empty).
class PackageItemHooks : public DecodeHooks {
 public:
  using Output = std::function<void(const uint8_t* data, std::size_t count)>;
  PackageItemHooks(PackageItemSource& source, Output output) : source_(source), output_(std::move(output)) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override { return source_.Read(buffer, capacity); }
  void WriteOutput(const uint8_t* data, std::size_t count) override {
    if (output_) output_(data, count);
  }
  bool Aborted() const override { return source_.aborted(); }

 private:
  PackageItemSource& source_;
  Output output_;
};

// Reads the item's compressed length and unpacks `unpacked_length` bytes, continuing on the
// next volume when the item runs past the end of this one. When the user gives up at the
// volume prompt, the bytes not unpacked stay zero. Lengths that CheckItemLengths finds
// wrong are the run-time error 100.
std::string UnpackToMemory(PackageReader& reader, int32_t unpacked_length);

}  // namespace korvant
