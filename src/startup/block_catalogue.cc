/*
 * Loads the package's .CTX catalogue in a single read and cuts the bytes into records of fixed
 * field order, at most 255 of them. RecordReader walks the bytes with an ok flag that stays
 * cleared once a read runs short, so a record can be read field by field and checked once at its
 * end. Each record becomes a CatalogueEntry. Entries whose flags carry both 0x10 and 0x20 also add
 * their size A to the catalogue's hidden fixed size.
 */
#include "startup/block_catalogue.h"

#include <algorithm>

#include "dos/dos_services.h"
#include "dos/fatal_error.h"
#include "package/wrapping_count.h"
#include "startup/startup_state.h"
#include "text/strings.h"

namespace korvant {
namespace {

// Reads the catalogue's fields from a file held whole in memory.
class RecordReader {
 public:
  // Keeps a reference, so the string must outlive the reader.
  explicit RecordReader(const std::string& bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  bool ok() const { return ok_; }

  uint32_t Number(int width) {
    uint32_t value = 0;
    // Little-endian: with width 2, bytes 0x34 0x12 give 0x1234. A read past the end adds zero bits
    // and clears ok_.
    for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return value;
  }

  uint8_t Byte() {
    // Past the end the read gives 0 and clears ok_, which is never set again, so later fields of
    // the record read as failed too.
    if (pos_ >= bytes_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<uint8_t>(bytes_[pos_++]);
  }

  std::string String() {
    // A single length byte limits a string to 0 to 255 bytes. A length that runs past the data
    // gives an empty string and clears ok_.
    std::size_t length = Byte();
    if (!ok_ || pos_ + length > bytes_.size()) {
      ok_ = false;
      return std::string();
    }
    std::string text = bytes_.substr(pos_, length);
    pos_ += length;
    return text;
  }

 private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

std::optional<BlockCatalogue> LoadBlockCatalogue(DosServices& dos, const StartupState& state) {
  return LoadBlockCatalogue([&dos](std::string_view path) { return dos.Open(path, OpenMode::kReadOnly); }, state);
}

std::optional<BlockCatalogue> LoadBlockCatalogue(const FileOpener& open, const StartupState& state) {
  std::string path = state.volume.program_dir.str() + "\\" + state.volume.package_base_name.str() + ".CTX";
  // With no program directory the leading backslash is dropped, so the name is looked for in the
  // current directory.
  if (state.volume.program_dir.empty()) path = path.substr(1);
  DosFile file = open(path);
  if (!file.is_open()) return std::nullopt;
  int64_t size = file.Size();
  // 255 records of the largest size bound what is worth reading.
  constexpr int64_t kLargestUseful = 255 * (2 + 4 * 256 + 15);
  // A negative size clamps to an empty buffer. The upper bound works out to 255 × 1041 = 265455
  // bytes.
  std::string bytes(static_cast<std::size_t>(std::clamp<int64_t>(size, 0, kLargestUseful)), '\0');
  int32_t read = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (read < 0) ThrowFatal(kRtDiskRead, "disk read error", path);
  // A short read shrinks the buffer, so records end where the data actually read ends.
  bytes.resize(static_cast<std::size_t>(read));

  BlockCatalogue catalogue;
  RecordReader reader(bytes);
  // The loop checks only at record boundaries. It ends when the data runs out or after the 255th
  // entry, and any bytes after that are never parsed.
  while (!reader.AtEnd() && catalogue.entries.size() < kMaxCatalogueEntries) {
    CatalogueEntry entry;
    entry.volume = static_cast<uint16_t>(reader.Number(2));
    entry.title = reader.String();
    entry.name = reader.String();
    entry.default_dir = reader.String();
    entry.condition = reader.String();
    entry.flags = reader.Byte();
    entry.flags2 = reader.Byte();
    entry.position = static_cast<int32_t>(reader.Number(4));
    entry.size_a = static_cast<int32_t>(reader.Number(4));
    entry.reserved = reader.Byte();
    entry.size = static_cast<int32_t>(reader.Number(4));
    // Like every other strict read of the package's files: reading past the end is fatal.
    if (!reader.ok()) ThrowFatal(kRtDiskRead, "disk read error", path);
    // Both bits must be set; 0x10 or 0x20 alone adds nothing to the sum.
    if ((entry.flags & 0x30) == 0x30) {
      catalogue.hidden_fixed_size = WrappingAdd(catalogue.hidden_fixed_size, entry.size_a);
    }
    catalogue.entries.push_back(std::move(entry));
  }
  return catalogue;
}

}  // namespace korvant
