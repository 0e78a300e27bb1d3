/*
 * Reads one block header field by field, in its stored order, into the block state. Values kept
 * outside that state (help options, message texts, help source, external command) go to the
 * surroundings, and the target directory is derived last. Fields read only when AtLeast310() holds
 * stay empty or zero for older packages. FreeBlockData clears the per-block lists and texts
 * between blocks but leaves the banner and output file data.
 */
#include "package/block_header.h"

#include "package/package_header.h"
#include "package/package_input.h"
#include "package/volumes.h"
#include "package/named_entry.h"

namespace korvant {
namespace {

constexpr char kBlockMark[4] = {'\xFE', ' ', '\xFE', ' '};

// Strict, unlike the header's single strings: a list cut short would otherwise be read on
// past the end of the volume as thousands of empty names.
HeaderNameList ReadStringList(PackageSource& state) {
  // The word is read as signed, so a count of 0 or one with the top bit set (0xFFFF gives -1)
  // means no list.
  auto count = static_cast<int16_t>(ReadPackageWord(state));
  if (count <= 0) return std::nullopt;
  StringList names;
  for (int i = 0; i < count; ++i) names.emplace_back(ReadWholeCountedString(state, 79));
  return names;
}

std::string ReadRawText(PackageSource& state) {
  uint16_t size = ReadPackageWord(state);
  std::string text(size, '\0');
  ReadPackageBytes(state, text.data(), size);
  return text;
}

// The first non-empty value of the run wins; `is_new` marks the block that supplied it.
template <std::size_t Capacity>
void TakeFirstValue(CountedString<Capacity>& field, bool& is_new, const std::string& value) {
  // Cleared on every call, so only the block that supplied the value has its flag set; a later
  // block's value is dropped with the flag false.
  is_new = false;
  if (!value.empty() && field.empty()) {
    field = value;
    is_new = true;
  }
}

}  // namespace

bool ReadBlockHeader(PackageReader& reader, BlockHeader& block, const BlockHeaderSurroundings& around) {
  PackageSource& state = reader.source;
  // Fewer than 4 bytes cannot hold the block mark, so the next volume is requested first.
  if (RemainingInVolume(state) < 4 && !InsertVolume(reader, state.volume.volume_no + 1)) {
    return false;
  }
  char mark[4];
  ReadPackageBytes(state, mark, 4);
  if (!std::equal(mark, mark + 4, kBlockMark)) {
    reader.prompts.ReportWrongBlockMark();
    return false;
  }
  const bool newer = around.package.AtLeast310();
  block.block_total = ReadPackageLong(state);
  block.block_title = ReadCountedString(state, 50);
  block.upgrade_text = newer ? ReadCountedString(state, 30) : std::string();
  block.block_name = newer ? ReadCountedString(state, 50) : std::string();
  // An empty or absent name falls back to the title.
  if (block.block_name.empty()) block.block_name = block.block_title.str();
  block.target_dir_spec = ReadCountedString(state, 255);
  block.block_condition = newer ? ReadCountedString(state, 255) : std::string();
  TakeFirstValue(block.dir_list_file, block.dir_list_file_new, ReadCountedString(state, 255));
  TakeFirstValue(around.external_command, block.external_command_new, ReadCountedString(state, 255));
  // Read and discarded so that the fields after it stay aligned.
  ReadCountedString(state, 255);  // reserved
  block.files_value = ReadPackageWord(state);
  block.required_space = ReadPackageLong(state);
  block.block_flags = ReadPackageByte(state);
  block.block_flags2 = newer ? ReadPackageByte(state) : 0;
  // Stored in every block header, but kept in the package header.
  around.package.help_options = ReadPackageByte(state);
  block.additional_files = ReadStringList(state);
  block.upgrade_files = ReadStringList(state);
  block.conflict_files = ReadStringList(state);
  block.delete_files = ReadStringList(state);
  block.dir_prompt_text = ReadRawText(state);
  around.block_texts.block_done = ReadRawText(state);
  around.block_texts.abort = ReadRawText(state);
  around.block_texts.skip = ReadRawText(state);
  ReadPackedBlob(reader, block.banner_text);
  ReadHelpSource(reader, around.help);
  block.output_file_name = ReadCountedString(state, 255);
  // The data is stored only when the block names an output file.
  if (!block.output_file_name.empty()) ReadPackedBlob(reader, block.output_file_data);
  // Must come last, because it uses the flags read above.
  DeriveTargetDir(block, around.block_log, around.default_drive);
  return true;
}

void FreeBlockData(BlockHeader& block, BlockMessageTexts& block_texts) {
  block.additional_files.reset();
  block.upgrade_files.reset();
  block.conflict_files.reset();
  block.delete_files.reset();
  block.file_selection.reset();
  block.dir_prompt_text.clear();
  block_texts = BlockMessageTexts{};
}

void DeriveTargetDir(BlockHeader& block, const BlockLog* block_log, char default_drive) {
  const std::string& dir_spec = block.target_dir_spec.str();
  // A spec that starts with '{' is a reference resolved in the block log; with no log, an empty
  // one is used.
  if (!dir_spec.empty() && dir_spec[0] == '{') {
    const BlockLog empty_log;
    const BlockLog& log = block_log ? *block_log : empty_log;
    block.target_dir = ResolveDirReference(dir_spec, log, log.size()).str();
  } else if (block.block_flags & kBlockOnDefaultDrive) {
    // A spec of "C:\APP" with default drive 'D' gives "D:\APP"; with no drive chosen, the previous
    // TargetDir stays.
    if (default_drive != ' ') {
      std::string moved = dir_spec;
      if (!moved.empty()) moved[0] = default_drive;
      block.target_dir = moved;
    }
  } else if (!(block.block_flags & kBlockKeepTargetDir) || block.target_dir.empty()) {
    // With kBlockKeepTargetDir set, an earlier directory stays in force unless there is none yet.
    block.target_dir = dir_spec;
  }
}

}  // namespace korvant
