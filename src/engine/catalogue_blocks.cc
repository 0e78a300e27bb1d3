#include "engine/catalogue_blocks.h"

#include "package/package_input.h"
#include "package/volumes.h"
#include "engine/installer.h"

namespace korvant {
namespace {

constexpr int64_t kBlockMarkSize = 4;
constexpr uint16_t kLastVolume = 255;

CatalogueBlock WrongPlace(Installer& installer) {
  const Messages& messages = installer.messages;
  installer.prompts->MessageBox(messages.Text(11), messages.Text(14), mbOK);
  return CatalogueBlock::kUnreachable;
}

}  // namespace

CatalogueBlock LocateCatalogueBlock(Installer& installer, const CatalogueEntry& entry) {
  BlockHeader& block = installer.block;
  if (entry.value <= 0) {
    block.block_name = entry.name.str();
    block.target_dir = entry.dir.str();
    return CatalogueBlock::kNotSelected;
  }
  StartupState& state = installer.startup;
  if (entry.volume < state.volume.volume_no || entry.volume > kLastVolume) return WrongPlace(installer);
  if (entry.volume > state.volume.volume_no &&
      !InsertVolume(installer.reader, static_cast<uint8_t>(entry.volume))) {
    return CatalogueBlock::kUnreachable;
  }
  const int64_t size = state.package_file.Size();
  if (entry.position < 0 || size < 0 || entry.position > size - kBlockMarkSize) return WrongPlace(installer);
  SeekPackage(state, entry.position - state.package_file.Position());
  return CatalogueBlock::kPositioned;
}

}  // namespace korvant
