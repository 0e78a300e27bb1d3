/*
 * Builds a package with 1000-byte volumes and three blocks. Each block's 600-character directory
 * prompt makes its header too long for two headers to share one volume.
 */
#include "support/three_volume_package.h"

namespace korvant::testing {

PackageModel ThreeVolumePackage(const std::string& target_root, const std::string& file_name) {
  PackageModel model;
  model.file_name = file_name;
  model.volume_size = 1000;
  for (const char* name : {"A", "B", "C"}) {
    BlockModel& block = model.blocks.emplace_back();
    block.title = std::string("Blok ") + name;
    block.name = name;
    block.target_dir = target_root + name;
    block.dir_prompt_text = std::string(600, 'x');
    block.stream.push_back(PackedFile{std::string(name) + ".TXT", 0x20, 0, name, std::nullopt});
  }
  return model;
}

}  // namespace korvant::testing
