/*
 * Writes one catalogue record per block, in the model's order, taking each field from the block's
 * overrides when given and otherwise from the model or the packed image. The block's offset in the
 * whole image becomes a volume number and an offset within that volume through the volume ends. A
 * text longer than 255 bytes stops the build with the record half written.
 */
#include "pack/writer/catalogue_builder.h"

#include "pack/writer/layout_writer.h"
#include "pack/writer/volume_plan.h"

namespace korvant {

bool BuildCatalogue(const PackageModel& model, const PackageImage& image,
                    const std::vector<int64_t>& volume_ends, std::string& bytes, std::string& error) {
  bytes.clear();
  LayoutWriter out(bytes);
  for (std::size_t i = 0; i < model.blocks.size(); ++i) {
    const BlockModel& block = model.blocks[i];
    const CatalogueOverrides& given = block.catalogue;
    // A block with an empty name is listed by its title.
    const std::string& default_name = block.name.empty() ? block.title : block.name;
    // Written in this order: title, name, directory, condition.
    const std::string texts[] = {given.title.value_or(block.title), given.name.value_or(default_name),
                                 given.directory.value_or(block.target_dir),
                                 given.condition.value_or(block.condition)};
    VolumePosition where = LocateOffset(volume_ends, image.block_offsets[i]);
    out.Word(static_cast<uint16_t>(where.volume));
    for (const std::string& text : texts) {
      // Checked before writing, since Counted stores the length in one byte.
      if (text.size() > 255) {
        error = "block " + std::to_string(i + 1) + ": a catalogue text is longer than 255 bytes";
        return false;
      }
      out.Counted(text);
    }
    // The image's size for the block also serves as size A unless that is overridden.
    int32_t size = given.size.value_or(image.block_sizes[i]);
    out.Byte(given.flags.value_or(block.flags));
    out.Byte(given.flags2.value_or(block.flags2));
    // The offset within the volume is stored as 32 bits.
    out.Long(static_cast<int32_t>(where.offset));
    out.Long(given.size_a.value_or(size));
    out.Byte(given.reserved.value_or(0));
    out.Long(size);
  }
  return true;
}

}  // namespace korvant
