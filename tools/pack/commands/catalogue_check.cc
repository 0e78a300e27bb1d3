/*
 * Checks a block catalogue file against the blocks of a package and returns findings, each marked
 * as damage or a warning. RecordParser walks the bytes one record at a time, filling missing bytes
 * with zeros and remembering the shortfall, and CheckCatalogue stops at the first record cut
 * short. CatalogueChecker compares each record with the block of the same index and prefixes every
 * finding with the place last set by Compare or At. Afterwards the number of records is checked
 * against the installer's limit and against the number of blocks.
 */
#include "pack/commands/catalogue_check.h"

#include "pack/commands/display_text.h"
#include "startup/block_catalogue.h"

namespace korvant {
namespace {

// One record as it stands in the file, before the installer cuts its texts.
struct CatalogueRecord {
  // Where the record starts in the file, used to name the record in findings.
  int64_t offset = 0;
  uint16_t volume = 0;
  std::string title, name, directory, condition;
  uint8_t flags = 0, flags2 = 0;
  int32_t position = 0;
};

// Reads records strictly: a record cut short is reported, not dropped.
class RecordParser {
 public:
  explicit RecordParser(const std::string& bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  int64_t offset() const { return static_cast<int64_t>(pos_); }

  // False when the file ends inside the record.
  bool Next(CatalogueRecord& record) {
    record.offset = offset();
    record.volume = static_cast<uint16_t>(Number(2));
    record.title = Counted();
    record.name = Counted();
    record.directory = Counted();
    record.condition = Counted();
    record.flags = static_cast<uint8_t>(Number(1));
    record.flags2 = static_cast<uint8_t>(Number(1));
    record.position = static_cast<int32_t>(Number(4));
    Number(4);  // size A
    Number(1);  // reserved
    Number(4);  // size
    return complete_;
  }

 private:
  uint32_t Number(int width) {
    uint32_t value = 0;
    // Byte i goes into bits 8i to 8i+7, so 0x34 followed by 0x12 reads as 0x1234.
    for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(Take(1)[0])) << (8 * i);
    return value;
  }

  // Reads one length byte, then that many bytes. A length of 0 gives an empty text.
  std::string Counted() { return Take(static_cast<uint8_t>(Take(1)[0])); }

  // `count` bytes, zeros past the end.
  std::string Take(std::size_t count) {
    // pos_ moves on by the full count even past the end, so AtEnd is true afterwards and any later
    // reads yield zeros.
    std::string taken = pos_ < bytes_.size() ? bytes_.substr(pos_, count) : std::string();
    pos_ += count;
    // Once false, complete_ stays false for this parser.
    if (taken.size() < count) complete_ = false;
    taken.resize(count, '\0');
    return taken;
  }

  const std::string& bytes_;
  std::size_t pos_ = 0;
  bool complete_ = true;
};

using CatalogueTitle = decltype(CatalogueEntry::title);
using CatalogueDir = decltype(CatalogueEntry::default_dir);

std::string Quoted(const std::string& cp852) { return "\"" + DisplayText(cp852) + "\""; }

std::string Hex(uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Always two upper-case digits, so 10 gives "0x0A".
  return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0xF];
}

class CatalogueChecker {
 public:
  CatalogueChecker(const std::string& file_name, const std::vector<CheckedBlock>& blocks)
      : file_name_(file_name), blocks_(blocks) {}

  void Compare(std::size_t index, const CatalogueRecord& record) {
    // index must be below blocks_.size(), and CheckCatalogue calls Compare only for such entries.
    const CheckedBlock& block = blocks_[index];
    // Set first so that every finding for this record carries its offset, its entry number counted
    // from 1, and its name.
    where_ = file_name_ + " offset " + std::to_string(record.offset) + ", entry " + std::to_string(index + 1) +
             " (" + DisplayText(record.name) + ")";
    std::string label = "block " + std::to_string(index + 1) + " at " + block.place.ToString();
    // The volume and the position together must match the block's place.
    if (record.volume != block.place.volume || record.position != block.place.offset) {
      Damage("says volume " + std::to_string(record.volume) + " offset " + std::to_string(record.position) + ", but " +
             label);
    }
    if (record.name != block.name) Damage("name " + Quoted(record.name) + ", but " + label + " is " + Quoted(block.name));
    if (record.condition != block.condition) {
      Damage("condition " + Quoted(record.condition) + ", but " + label + " has " + Quoted(block.condition));
    }
    if (record.flags != block.flags) Damage("flags " + Hex(record.flags) + ", but " + label + " has " + Hex(block.flags));
    if (record.flags2 != block.flags2) {
      Damage("flags2 " + Hex(record.flags2) + ", but " + label + " has " + Hex(block.flags2));
    }
    // The texts as the overview holds them, cut to the catalogue's capacities.
    CatalogueTitle title = record.title;
    // The record's title is cut to the catalogue's capacity but compared with the block's full
    // title, so a block title longer than the capacity is reported.
    if (title.str() != block.title) {
      Warn("the overview shows the title " + Quoted(title.str()) + ", the block's own is " + Quoted(block.title));
    }
    // Both directories are cut the same way, so only a difference within the capacity is reported.
    CatalogueDir directory = record.directory, own_directory = block.directory;
    if (directory.str() != own_directory.str()) {
      Warn("the overview offers the directory " + Quoted(directory.str()) + ", the block's own is " +
           Quoted(block.directory));
    }
  }

  // true marks damage and false a warning.
  void Damage(const std::string& text) { findings_.push_back({true, where_ + ": " + text}); }
  void Warn(const std::string& text) { findings_.push_back({false, where_ + ": " + text}); }
  void At(const std::string& where) { where_ = where; }

  std::vector<CatalogueFinding>& findings() { return findings_; }

 private:
  const std::string& file_name_;
  const std::vector<CheckedBlock>& blocks_;
  std::string where_;
  std::vector<CatalogueFinding> findings_;
};

}  // namespace

std::vector<CatalogueFinding> CheckCatalogue(const std::string& bytes, const std::string& file_name,
                                             const std::vector<CheckedBlock>& blocks, const PackagePlace& end) {
  CatalogueChecker checker(file_name, blocks);
  RecordParser parser(bytes);
  std::size_t entries = 0;
  // A file holding 3 whole records and then 10 stray bytes gives 3 comparisons. The stray bytes
  // are shorter than any record, so they produce a damage finding for entry 4 at their offset.
  while (!parser.AtEnd()) {
    CatalogueRecord record;
    if (!parser.Next(record)) {
      checker.At(file_name + " offset " + std::to_string(record.offset) + ", entry " + std::to_string(entries + 1));
      checker.Damage("the file ends inside the entry (at " + std::to_string(bytes.size()) + ")");
      break;
    }
    // Records beyond the package's blocks are counted but not compared, and the count check below
    // reports them.
    if (entries < blocks.size()) checker.Compare(entries, record);
    ++entries;
  }
  std::string counts = "the catalogue lists " + std::to_string(entries) + " blocks, the package has " +
                       std::to_string(blocks.size());
  // At most one count finding is made, and the installer's limit is checked before the block
  // count.
  if (entries > kMaxCatalogueEntries) {
    checker.At(file_name);
    checker.Damage("lists " + std::to_string(entries) + " blocks; the installer reads the first " +
                   std::to_string(kMaxCatalogueEntries));
  } else if (entries > blocks.size()) {
    checker.At(file_name);
    checker.Damage(counts + ": the package ends at " + end.ToString() + ", before block " +
                   std::to_string(blocks.size() + 1));
  } else if (entries < blocks.size()) {
    checker.At(file_name);
    checker.Damage(counts + ": block " + std::to_string(entries + 1) + " at " +
                   blocks[entries].place.ToString() + " is missing");
  }
  // Moving the findings out of the local checker avoids copying them.
  return std::move(checker.findings());
}

}  // namespace korvant
