#pragma once
// What the host can tell of the DOS it stands in for.

#include <cstdint>
#include <string_view>

namespace korvant {

struct DosVersion {
  uint8_t major = 0;
  uint8_t minor = 0;
};

// The true DOS version. A host has none: 0.0, unless the value of KORVANT_DOS_VERSION
// ("7.10", "5.50", "8.00") names one. Anything malformed counts as 0.0.
DosVersion ProbeDosVersion(std::string_view korvant_dos_version);

// The character cell height of the loaded console font. No host font can be probed or
// replaced, so the answer is always 0.
uint8_t ProbeConsoleFontHeight();

}  // namespace korvant
