// The block catalogue reader: any PKG.CTX gives at most 255 entries whose hidden fixed size
// is the sum it promises, or run-time error 100 for a record cut short by the file's end.

#include <cstdint>

#include "dos/dos_services.h"
#include "dos/fatal_error.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "startup/block_catalogue.h"
#include "startup/startup_state.h"

namespace korvant::fuzz {

int FuzzBlockCatalogue(const uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    std::filesystem::path made = ScratchDir() / "catalogue";
    std::filesystem::create_directories(made);
    return made;
  }();
  WriteScratchFile(dir / "PKG.CTX", data, size);
  DriveMap drives;
  drives.Map('A', dir);
  DosServices dos(drives);
  StartupState state;
  state.volume = VolumeNaming{"A:", "PKG", "PAK", 1};
  std::optional<BlockCatalogue> catalogue;
  try {
    catalogue = LoadBlockCatalogue(dos, state);
  } catch (const FatalError& error) {
    FuzzCheck(error.code() == kRtDiskRead, "a damaged catalogue is run-time error 100");
    return 0;
  }
  FuzzCheck(catalogue.has_value(), "a catalogue that is there is read");
  FuzzCheck(catalogue->entries.size() <= kMaxCatalogueEntries, "at most 255 entries");
  FuzzCheck(size == 0 || !catalogue->entries.empty(), "a file with bytes gives an entry or an error");
  uint32_t hidden = 0;
  for (const CatalogueEntry& entry : catalogue->entries) {
    if ((entry.flags & 0x30) == 0x30) hidden += static_cast<uint32_t>(entry.size_a);
    FuzzCheck(entry.value > 0, "every entry starts selected");
  }
  FuzzCheck(static_cast<uint32_t>(catalogue->hidden_fixed_size) == hidden,
            "the hidden fixed size sums the always-installed entries");
  return 0;
}

}  // namespace korvant::fuzz
