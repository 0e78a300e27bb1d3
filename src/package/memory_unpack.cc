#include "package/memory_unpack.h"

#include <algorithm>
#include <memory>

#include "package/command_stream.h"
#include "package/package_input.h"
#include "package/volumes.h"

namespace korvant {

PackageItemSource::PackageItemSource(PackageReader& reader, int32_t compressed_length, ItemSpan span)
    : reader_(reader), left_(compressed_length), span_(span) {}

std::size_t PackageItemSource::Read(uint8_t* buffer, std::size_t capacity) {
  if (aborted_ || left_ <= 0) return 0;
  PackageSource& state = reader_.source;
  int64_t in_volume = RemainingInVolume(state);
  if (in_volume <= 0) {
    // The item continues on the next diskette.
    if (changed_volume_ && span_ == ItemSpan::kTwoVolumes) ShortVolumeError(state);
    if (!ContinueOnNextVolume(reader_)) {
      aborted_ = true;
      return 0;
    }
    changed_volume_ = true;
    in_volume = RemainingInVolume(state);
  }
  auto count = static_cast<int32_t>(std::min<int64_t>({static_cast<int64_t>(capacity), in_volume, left_}));
  ReadPackageBytes(state, buffer, count);
  left_ -= count;
  return static_cast<std::size_t>(count);
}

bool PackageItemSource::SkipRest() {
  if (aborted_ || left_ <= 0) return !aborted_;
  int32_t rest = left_;
  left_ = 0;
  if (changed_volume_ && span_ == ItemSpan::kTwoVolumes && rest > RemainingInVolume(reader_.source)) {
    ShortVolumeError(reader_.source);
  }
  return SkipPackageBytes(reader_, rest);
}

std::string UnpackToMemory(PackageReader& reader, int32_t unpacked_length) {
  int32_t compressed_length = ReadPackageLong(reader.source);
  // A blob that claims more bytes than its stream can hold is damage, as a file's item is:
  // decoding it would only make up the rest.
  if (CheckItemLengths(compressed_length, unpacked_length) != ItemLengthFault::kNone) {
    PackageReadError(reader.source);
  }
  std::string target;
  target.reserve(static_cast<std::size_t>(std::max(unpacked_length, 0)));
  PackageItemSource source(reader, compressed_length);
  PackageItemHooks hooks(source, [&target](const uint8_t* data, std::size_t count) {
    target.append(reinterpret_cast<const char*>(data), count);
  });
  // The decoder's tables are large; one per pass keeps the stack small.
  auto decoder = std::make_unique<LzhufDecoder>();
  decoder->DecodeItem(compressed_length, unpacked_length, hooks);
  source.SkipRest();
  target.resize(static_cast<std::size_t>(std::max(unpacked_length, 0)), '\0');
  return target;
}

}  // namespace korvant
