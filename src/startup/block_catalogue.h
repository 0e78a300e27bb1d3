#pragma once
// The block catalogue: a companion file of the package that describes every block in
// advance, for the installation overview.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "package/named_entry.h"
#include "text/counted_string.h"

namespace korvant {

class DosServices;
struct StartupState;

// Name, Dir (the computed target directory) and Value (above 0 when selected) come from
// the named entry.
struct CatalogueEntry : NamedEntry {
  CatalogueEntry() : NamedEntry("", 1) {}
  // From the file.
  uint16_t volume = 0;
  CountedString<67> title;
  CountedString<67> default_dir;
  CountedString<255> condition;
  uint8_t flags = 0;
  uint8_t flags2 = 0;
  int32_t position = 0;
  int32_t size_a = 0;
  uint8_t reserved = 0;
  int32_t size = 0;
  // Set by the overview.
  uint8_t row = 0;
  uint8_t head = 0xFF;
};

inline constexpr std::size_t kMaxCatalogueEntries = 255;

struct BlockCatalogue {
  std::vector<CatalogueEntry> entries;
  int32_t hidden_fixed_size = 0;  // HiddenFixedSize: size A of entries with flags 0x10 and 0x20

  // Kept by the installation overview.
  int32_t selected_size = 0;  // SelectedSize: bytes of the selected entries
  uint8_t edited_row = 0;     // EditedRow: the row whose directory is being typed, 0 for none
};

// Reads ProgramDir\PackageBaseName.CTX; nullopt when it cannot be opened. A record cut short
// by the end of the file ends the program with run-time error 100; entries past the 255th
// are ignored.
std::optional<BlockCatalogue> LoadBlockCatalogue(DosServices& dos, const StartupState& state);
// The same, with the file opened by `open`.
std::optional<BlockCatalogue> LoadBlockCatalogue(const FileOpener& open, const StartupState& state);

}  // namespace korvant
