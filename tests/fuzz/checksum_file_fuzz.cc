// The checksum file reader: any bytes give entries with plain names only (never a path that
// could leave the package's directory) and a problem for every other line, and what it
// accepts it writes back to a file that reads the same.

#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "integrity/checksum_file.h"

namespace korvant::fuzz {

int FuzzChecksumFile(const uint8_t* data, std::size_t size) {
  const ChecksumList list = ParseChecksumFile({reinterpret_cast<const char*>(data), size});
  for (const ChecksumEntry& entry : list.entries) {
    FuzzCheck(IsPlainFileName(entry.name), "an accepted entry names a plain file");
  }
  const ChecksumList again = ParseChecksumFile(FormatChecksumFile(list.entries));
  FuzzCheck(again.problems.empty(), "what was accepted is written back without a problem");
  FuzzCheck(again.entries.size() == list.entries.size(), "and reads back as many entries");
  for (std::size_t i = 0; i < list.entries.size() && i < again.entries.size(); ++i) {
    FuzzCheck(again.entries[i].name == list.entries[i].name &&
                  again.entries[i].digest == list.entries[i].digest,
              "each entry reads back the same");
  }
  return 0;
}

}  // namespace korvant::fuzz
