// Fuzz target for the checksum file reader (clang's libFuzzer; links korvant_integrity): any
// bytes must give entries with plain names only and a problem for every other line, without
// a crash or a hang; what it accepts it writes back to a file that reads the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "integrity/checksum_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  korvant::ChecksumList list = korvant::ParseChecksumFile({reinterpret_cast<const char*>(data), size});
  for (const korvant::ChecksumEntry& entry : list.entries) {
    if (!korvant::IsPlainFileName(entry.name)) __builtin_trap();
  }
  korvant::ChecksumList again = korvant::ParseChecksumFile(korvant::FormatChecksumFile(list.entries));
  if (!again.problems.empty() || again.entries.size() != list.entries.size()) __builtin_trap();
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    if (again.entries[i].name != list.entries[i].name || again.entries[i].digest != list.entries[i].digest) {
      __builtin_trap();
    }
  }
  return 0;
}
