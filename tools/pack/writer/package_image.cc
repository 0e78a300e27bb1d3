/*
 * Lays out a package model as one byte image, ready to be cut into volumes. ImageBuilder first
 * sums each block's progress sizes and checks that they fit in 32 bits. It then compresses every
 * file ahead of time (CompressFiles) and writes the package header, then each block's header and
 * its stream of commands, in the order the reader expects. While writing, it records landmarks for
 * messages, block offsets, the offsets where a volume may be cut and the ranges the installer
 * skips. Any failed check sets `error` through Fail, prefixed with the current block, and stops
 * the build with the image unfinished.
 */
#include "pack/writer/package_image.h"

#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "pack/encoder/lzhuf_encoder.h"
#include "pack/writer/layout_writer.h"

namespace korvant {
namespace {

// The four bytes that open every block header; block_offsets records where each one is written.
constexpr char kBlockMark[] = "\xFE\x20\xFE\x20";

// Package has already required exactly 4 characters. Byte-wise comparison orders versions of the
// same shape, so "3.10" and "3.20" give the new layout and "3.09" or "2.50" give the old one.
bool AtLeastVersion310(const std::string& version) {
  return std::memcmp(version.data(), "3.10", 4) >= 0;
}

// Builds one image and is used once: BuildPackageImage creates it, calls Package and drops it. It
// writes through references to the caller's image and error string.
class ImageBuilder {
 public:
  // File appends compressed streams to image.bytes directly and then measures them with
  // out_.size(), so the writer built over image.bytes must report that string's current length.
  ImageBuilder(PackageImage& image, std::string& error, PackObserver* observer,
               const CompressionOptions& compression)
      : image_(image), out_(image.bytes), error_(error), observer_(observer), compression_(compression) {}

  bool Package(const PackageModel& model);

 private:
  bool CompressFiles(const PackageModel& model);
  // Before the first block, where_ is empty and the message stands alone. Inside a block it reads,
  // for example, "block 2: the files are too large".
  bool Fail(const std::string& message) {
    error_ = (where_.empty() ? "" : where_ + ": ") + message;
    return false;
  }
  bool Header(const PackageModel& model, int64_t overall_total);
  bool Block(const BlockModel& block, bool new_layout, bool end_mark, bool block_follows);
  bool Stream(const BlockModel& block);
  bool File(const PackedFile& file);

  bool Counted(std::string_view text, const char* field);
  bool StringList(const std::vector<std::string>& list, const char* field);
  bool RawText(std::string_view text, const char* field);
  bool PackedBlob(std::string_view data, const char* field);
  bool HelpSource(const korvant::HelpSource& help);
  // The long length and the stream, which begins at `begin`; false when it does not fit.
  bool CompressedItem(std::string_view data, int64_t& begin);

  // The offset is the current end of the output, so this is called just before the part it names
  // is written.
  void Landmark(std::string what) { image_.landmarks.push_back({out_.size(), std::move(what)}); }
  // Empty ranges are dropped. A 1-byte compressed stream at offset 100 gives 101..100 and no cut;
  // a 2-byte stream gives the single cut 101..101.
  void CutRange(int64_t first, int64_t last) {
    if (first <= last) image_.cut_ranges.push_back({first, last});
  }

  PackageImage& image_;
  LayoutWriter out_;
  std::string& error_;
  PackObserver* observer_;
  std::string where_;
  const CompressionOptions& compression_;
  // The streams of the files, compressed ahead, each dropped once it is in the image; the
  // files by their place among them.
  std::unique_ptr<StreamStore> compressed_;
  std::unordered_map<const PackedFile*, std::size_t> file_numbers_;
};

// Collects the files in stream order across all blocks and compresses them in one pass.
// file_numbers_ is keyed by each file's address in the model, so the model must not move or change
// between this step and File.
bool ImageBuilder::CompressFiles(const PackageModel& model) {
  std::vector<const PackedFile*> files;
  for (const BlockModel& block : model.blocks) {
    for (const StreamCommand& command : block.stream) {
      if (auto* file = std::get_if<PackedFile>(&command)) files.push_back(file);
    }
  }
  compressed_ = std::make_unique<StreamStore>(files.size());
  if (!CompressAll(files, compression_, *compressed_, error_, observer_)) return false;
  // The files are most of the image: room for all of them at once spares copies as it grows.
  std::size_t packed = 0;
  for (std::size_t k = 0; k < files.size(); ++k) {
    packed += compressed_->size(k);
    file_numbers_[files[k]] = k;
  }
  // The 64 KiB above the streams leaves room for the headers and records around them.
  image_.bytes.reserve(packed + (std::size_t{64} << 10));
  return true;
}

bool ImageBuilder::Package(const PackageModel& model) {
  if (model.version.size() != 4) return Fail("the version must have 4 characters");
  int64_t overall_total = 0;
  for (const BlockModel& block : model.blocks) {
    int64_t size = 0;
    for (const StreamCommand& command : block.stream) {
      if (auto* file = std::get_if<PackedFile>(&command)) size += ProgressSize(file->length());
    }
    // Block numbers are 1-based: block_sizes still lacks this block, so its size plus one is this
    // block's number.
    if (size > INT32_MAX) return Fail("the files of block " + std::to_string(image_.block_sizes.size() + 1) + " are too large");
    image_.block_sizes.push_back(static_cast<int32_t>(size));
    overall_total += size;
  }
  // An overall total given in the model is used as it stands, so the summed total is checked only
  // when the model gives none.
  if (!model.overall_total && overall_total > INT32_MAX) return Fail("the package is too large");
  if (!CompressFiles(model)) return false;
  if (!Header(model, model.overall_total.value_or(overall_total))) return false;

  bool new_layout = AtLeastVersion310(model.version);
  for (std::size_t i = 0; i < model.blocks.size(); ++i) {
    where_ = "block " + std::to_string(i + 1);
    bool last = i + 1 == model.blocks.size();
    // Every block except the last gets an end mark; the last gets one only when the model asks.
    // Only a mark with a block after it becomes a cut point.
    if (!Block(model.blocks[i], new_layout, !last || model.end_mark_after_last_block, !last)) return false;
  }
  return true;
}

// The field order is the reader's: version, total, font kind, font blob only for kind 2 or more,
// background, help source, help options, auto start and 19 zero bytes.
bool ImageBuilder::Header(const PackageModel& model, int64_t overall_total) {
  Landmark("the package header");
  out_.Bytes(model.version);
  out_.Long(static_cast<int32_t>(overall_total));
  out_.Byte(model.font_kind);
  if (model.font_kind >= 2 && !PackedBlob(model.font, "font")) return false;
  // An empty background writes a zero where the compressed item's long length would stand.
  if (model.background.empty()) {
    out_.Long(0);
  } else if (model.background.size() != kBackgroundPictureSize) {
    return Fail("the background picture must have " + std::to_string(kBackgroundPictureSize) + " bytes");
  } else {
    int64_t begin;
    CompressedItem(model.background, begin);
  }
  if (!HelpSource(model.help)) return false;
  out_.Byte(model.help_options);
  out_.Byte(model.auto_start);
  out_.Bytes(std::string(19, '\0'));
  return true;
}

bool ImageBuilder::Block(const BlockModel& block, bool new_layout, bool end_mark, bool block_follows) {
  if (!new_layout && (!block.upgrade_text.empty() || !block.name.empty() || !block.condition.empty() ||
                      block.flags2 != 0)) {
    return Fail("upgrade text, name, condition and flags2 need version 3.10 or later");
  }
  // The offset is taken before the mark, so block_offsets points at the mark itself.
  image_.block_offsets.push_back(out_.size());
  Landmark("the header of " + where_);
  out_.Bytes(std::string_view(kBlockMark, 4));
  // This counts raw file lengths, unlike the progress sizes Package summed into block_sizes.
  int64_t total = 0;
  for (const StreamCommand& command : block.stream) {
    if (auto* file = std::get_if<PackedFile>(&command)) total += file->length();
  }
  if (!block.block_total && total > INT32_MAX) return Fail("the files are too large");
  out_.Long(block.block_total.value_or(static_cast<int32_t>(total)));
  if (!Counted(block.title, "title")) return false;
  // In the new layout, upgrade text and name come between title and target directory, and
  // condition comes after it. Changing this order breaks the reader.
  if (new_layout && !(Counted(block.upgrade_text, "upgrade text") && Counted(block.name, "name"))) return false;
  if (!Counted(block.target_dir, "target directory")) return false;
  if (new_layout && !Counted(block.condition, "condition")) return false;
  if (!Counted(block.dir_list_file, "directory list file") ||
      !Counted(block.external_command, "external command") || !Counted(block.reserved, "reserved")) {
    return false;
  }
  out_.Word(block.files_value);
  out_.Long(block.required_space);
  out_.Byte(block.flags);
  if (new_layout) out_.Byte(block.flags2);
  out_.Byte(block.help_options);
  if (!StringList(block.additional_files, "additional files") ||
      !StringList(block.upgrade_files, "upgrade files") ||
      !StringList(block.conflict_files, "conflict files") ||
      !StringList(block.delete_files, "delete files") ||
      !RawText(block.dir_prompt_text, "directory prompt text") ||
      !RawText(block.block_done_text, "block done text") || !RawText(block.abort_text, "abort text") ||
      !RawText(block.skip_text, "skip text") || !PackedBlob(block.banner, "banner") ||
      !HelpSource(block.help) || !Counted(block.output_file_name, "output file name")) {
    return false;
  }
  // Output file data is present only when an output file name was written, so the reader can tell
  // from the name whether the blob follows.
  if (!block.output_file_name.empty() && !PackedBlob(block.output_file_data, "output file data")) return false;

  if (!Stream(block)) return false;
  if (end_mark) {
    out_.Bytes("\xFE" "E");
    if (block_follows) CutRange(out_.size(), out_.size());
  }
  return true;
}

// Each command becomes one record in model order: F for a file, S with a counted name to enter a
// subdirectory, N to leave it. Raw bytes are copied as they are.
bool ImageBuilder::Stream(const BlockModel& block) {
  for (const StreamCommand& command : block.stream) {
    if (auto* file = std::get_if<PackedFile>(&command)) {
      if (!File(*file)) return false;
    } else if (auto* subdir = std::get_if<EnterSubdir>(&command)) {
      out_.Bytes("\xFE" "S");
      if (!Counted(subdir->name, "subdirectory name")) return false;
    } else if (std::holds_alternative<LeaveSubdir>(command)) {
      out_.Bytes("\xFE" "N");
    } else {
      out_.Bytes(std::get<RawStreamBytes>(command).bytes);
    }
  }
  return true;
}

// The file record is FE 'F', attributes, date and time, length, a name length byte with a 12-byte
// zero-padded name, the compressed length and the stream. An optional FE 'I' patch record follows
// it.
bool ImageBuilder::File(const PackedFile& file) {
  std::string what = "file " + file.name + " of " + where_;
  if (file.name.size() > 12) return Fail("file name " + file.name + " is longer than 12 characters");
  if (file.length() > INT32_MAX) return Fail(what + " is too large");
  Landmark(what);
  out_.Bytes("\xFE" "F");
  out_.Byte(file.attributes);
  out_.Long(static_cast<int32_t>(file.date_time));
  out_.Long(static_cast<int32_t>(file.length()));
  // A length byte, then 12 bytes of which the length tells how many count.
  std::string name_field = file.name;
  // For example, "README.TXT" writes the byte 10, then its 10 characters and two zeros.
  name_field.resize(12, '\0');
  out_.Byte(static_cast<uint8_t>(file.name.size()));
  out_.Bytes(name_field);

  // at() throws for a file that CompressFiles did not see, so `file` must be the very object from
  // the model.
  std::size_t k = file_numbers_.at(&file);
  if (compressed_->size(k) > INT32_MAX) return Fail(what + " is too large");
  out_.Long(static_cast<int32_t>(compressed_->size(k)));
  int64_t begin = out_.size();
  if (!compressed_->MoveTo(k, image_.bytes)) return Fail("the temporary file of the streams cannot be read back");
  int64_t end = out_.size();
  // Each cut leaves at least one compressed byte on either side. skipped_ranges holds the
  // half-open span begin..end.
  CutRange(begin + 1, end - 1);
  image_.skipped_ranges.push_back({begin, end, what});

  if (file.patch) {
    if (file.patch->bytes.size() > 0xFFFF) return Fail("the patch of " + what + " is longer than 65535 bytes");
    // The installer takes a patch that begins past its file's end for damage.
    if (file.patch->offset < 0 || file.patch->offset > static_cast<int64_t>(file.length())) {
      return Fail("the patch of " + what + " begins at offset " + std::to_string(file.patch->offset) +
                  ", past the end of the file (" + std::to_string(file.length()) + " bytes)");
    }
    out_.Bytes("\xFE" "I");
    // A volume may end straight after the FE 'I' mark, before the patch offset.
    CutRange(out_.size(), out_.size());
    out_.Long(file.patch->offset);
    out_.Word(static_cast<uint16_t>(file.patch->bytes.size()));
    int64_t data_begin = out_.size();
    out_.Bytes(file.patch->bytes);
    // The cuts run up to the last patch byte, so at least one byte follows any cut. A patch with
    // no bytes adds no cut.
    CutRange(data_begin, out_.size() - 1);
    image_.skipped_ranges.push_back({data_begin, out_.size(), "the patch of " + what});
  }
  return true;
}

bool ImageBuilder::Counted(std::string_view text, const char* field) {
  if (text.size() > 255) return Fail(std::string(field) + " is longer than 255 bytes");
  out_.Counted(text);
  return true;
}

bool ImageBuilder::StringList(const std::vector<std::string>& list, const char* field) {
  // The count is written as a word, and each entry is checked against 255 bytes under the list's
  // field name.
  if (list.size() > 0x7FFF) return Fail(std::string(field) + " has more than 32767 entries");
  out_.Word(static_cast<uint16_t>(list.size()));
  for (const std::string& entry : list) {
    if (!Counted(entry, field)) return false;
  }
  return true;
}

// Stored uncompressed after a word length.
bool ImageBuilder::RawText(std::string_view text, const char* field) {
  if (text.size() > 0xFFFF) return Fail(std::string(field) + " is longer than 65535 bytes");
  out_.Word(static_cast<uint16_t>(text.size()));
  out_.Bytes(text);
  return true;
}

// The word holds the uncompressed length. An empty blob is that zero word alone; otherwise the
// long compressed length and the stream follow.
bool ImageBuilder::PackedBlob(std::string_view data, const char* field) {
  if (data.size() > 0xFFFF) return Fail(std::string(field) + " is longer than 65535 bytes");
  out_.Word(static_cast<uint16_t>(data.size()));
  int64_t begin;
  return data.empty() || CompressedItem(data, begin);
}

bool ImageBuilder::HelpSource(const korvant::HelpSource& help) {
  if (!Counted(help.name, "help name")) return false;
  // A named help source writes only its name. Text follows only when the name is empty, and then
  // an empty text still writes its zero word.
  return !help.name.empty() || PackedBlob(help.text, "help text");
}

// Encodes the whole item in memory. On failure nothing is written; on success `begin` is the
// offset of the stream after its long length.
bool ImageBuilder::CompressedItem(std::string_view data, int64_t& begin) {
  std::vector<uint8_t> stream = LzhufEncode(AsBytes(data), compression_.encoder);
  if (stream.size() > INT32_MAX) return false;
  out_.Long(static_cast<int32_t>(stream.size()));
  begin = out_.size();
  out_.Bytes(std::string_view(reinterpret_cast<const char*>(stream.data()), stream.size()));
  return true;
}

}  // namespace

bool BuildPackageImage(const PackageModel& model, PackageImage& image, std::string& error,
                       PackObserver* observer, const CompressionOptions& compression) {
  // Clearing the image first means nothing from an earlier build stays in the vectors the builder
  // appends to.
  image = PackageImage{};
  return ImageBuilder(image, error, observer, compression).Package(model);
}

}  // namespace korvant
