/*
 * Locates a catalogue entry's block: an unselected entry only passes its name and directory to the
 * header, while a selected one is checked against the open volume, may ask for a later diskette,
 * and positions the package at its offset.
 */
#include "engine/catalogue_blocks.h"

#include "package/package_input.h"
#include "package/volumes.h"
#include "startup/block_catalogue.h"

namespace korvant {
namespace {

constexpr int64_t kBlockMarkSize = 4;
constexpr uint16_t kLastVolume = 255;

CatalogueBlock WrongPlace(PackageReader& reader) {
  reader.prompts.ReportWrongBlockMark();
  return CatalogueBlock::kUnreachable;
}

}  // namespace

CatalogueBlock LocateCatalogueBlock(PackageReader& reader, BlockHeader& block, const CatalogueEntry& entry) {
  if (entry.value <= 0) {
    block.block_name = entry.name.str();
    block.target_dir = entry.dir.str();
    return CatalogueBlock::kNotSelected;
  }
  PackageSource& state = reader.source;
  if (entry.volume < state.volume.volume_no || entry.volume > kLastVolume) return WrongPlace(reader);
  if (entry.volume > state.volume.volume_no &&
      !InsertVolume(reader, static_cast<uint8_t>(entry.volume))) {
    return CatalogueBlock::kUnreachable;
  }
  const int64_t size = state.package_file.Size();
  // The four-byte block mark must fit: with size 1000, position 996 passes, 997 is refused.
  if (entry.position < 0 || size < 0 || entry.position > size - kBlockMarkSize) return WrongPlace(reader);
  // The seek is relative, so it moves by the distance from the current position.
  SeekPackage(state, entry.position - state.package_file.Position());
  return CatalogueBlock::kPositioned;
}

}  // namespace korvant
