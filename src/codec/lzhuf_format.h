#pragma once
// The constants of the LZHUF stream and its two fixed distance tables, shared by the
// decoder and by the packer's encoder.

#include <array>
#include <cstdint>

namespace korvant {

inline constexpr unsigned kRingSize = 4096;           // window; positions are 12-bit
inline constexpr unsigned kRingMask = kRingSize - 1;
inline constexpr unsigned kMinMatch = 3;
inline constexpr unsigned kMaxMatch = 60;
inline constexpr unsigned kRingStart = kRingSize - kMaxMatch;  // 4036: first output position
inline constexpr unsigned kSymbolCount = 314;  // 0..255 literals, 256..313 match lengths
inline constexpr unsigned kFirstMatchSymbol = 256;
inline constexpr unsigned kNodeCount = 2 * kSymbolCount - 1;  // 627
inline constexpr unsigned kRoot = kNodeCount - 1;              // 626
inline constexpr unsigned kMaxRootCount = 0x8000;  // the tree is rebuilt at this root count

// Match length of a match symbol and the symbol of a match length.
constexpr unsigned MatchLength(unsigned symbol) { return symbol - (kFirstMatchSymbol - kMinMatch); }
constexpr unsigned MatchSymbol(unsigned length) { return length + (kFirstMatchSymbol - kMinMatch); }

namespace lzhuf_detail {

// The upper six bits of a distance are coded with a prefix code whose length falls from the
// smallest to the largest values: value runs of 32, then 16 indexes (values 1..3), 8 (4..11),
// 4 (12..23), 2 (24..47) and 1 (48..63) among the 256 values of the code's first eight bits.
struct DistanceRun {
  unsigned first_value, last_value, indexes_each, code_length;
};
inline constexpr DistanceRun kDistanceRuns[] = {
    {0, 0, 32, 3}, {1, 3, 16, 4}, {4, 11, 8, 5}, {12, 23, 4, 6}, {24, 47, 2, 7}, {48, 63, 1, 8},
};

struct DistanceTables {
  std::array<uint8_t, 256> high{};         // DistanceHigh
  std::array<uint8_t, 256> code_length{};  // DistanceCodeLength
};

constexpr DistanceTables MakeDistanceTables() {
  DistanceTables tables;
  unsigned index = 0;
  for (const DistanceRun& run : kDistanceRuns) {
    for (unsigned value = run.first_value; value <= run.last_value; ++value) {
      for (unsigned k = 0; k < run.indexes_each; ++k, ++index) {
        tables.high[index] = static_cast<uint8_t>(value);
        tables.code_length[index] = static_cast<uint8_t>(run.code_length);
      }
    }
  }
  return tables;
}

}  // namespace lzhuf_detail

// Indexed by the first eight bits of a distance code.
inline constexpr auto kDistanceTables = lzhuf_detail::MakeDistanceTables();
inline constexpr const std::array<uint8_t, 256>& kDistanceHigh = kDistanceTables.high;
inline constexpr const std::array<uint8_t, 256>& kDistanceCodeLength = kDistanceTables.code_length;

}  // namespace korvant
