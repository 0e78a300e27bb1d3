#include "engine/block_data.h"

#include <algorithm>
#include <memory>

#include "engine/block_unpacker.h"
#include "package/package_input.h"
#include "text/text_buffer.h"

namespace korvant {
namespace {

constexpr uint8_t kTopRowWithoutBanner = 3;
constexpr int kLowestTopRow = 8;

// True when the stream holds nothing: the package ends here or FE 'E' follows.
bool EmptyStream(PackageSource& state, RunState& run) {
  if (RemainingInVolume(state) < 2) {
    run.more_blocks = false;
    return true;
  }
  uint8_t pair[2];
  ReadPackageBytes(state, pair, 2);
  if (pair[0] == kCommandMarker && pair[1] == 'E') {
    run.more_blocks = true;
    return true;
  }
  SeekPackage(state, -2);
  return false;
}

}  // namespace

uint8_t UnpackDialogTopRow(const BlockHeader& block) {
  const std::string& banner = block.banner_text;
  if (banner.empty()) return kTopRowWithoutBanner;
  return static_cast<uint8_t>(std::min<int>(kLowestTopRow, LineCount(banner) + 1));
}

void RunBlockData(const UnpackParts& parts, bool& aborted) {
  aborted = false;
  if (!parts.block.additional_files && EmptyStream(parts.reader.source, parts.run)) return;
  const BlockHeader& block = parts.block;
  // Without a screen there is no display: the same steps run unseen.
  std::unique_ptr<UnpackDisplay> display = parts.change.prompts->OpenUnpackDisplay(
      block.block_title.str(), block.target_dir.str(), UnpackDialogTopRow(block));
  BlockUnpacker unpacker(parts, display.get());
  aborted = unpacker.RunToEnd() != cmBlockEnd;
}

}  // namespace korvant
