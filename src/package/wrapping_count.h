#pragma once
// The package's byte counts (BlockTotal, OverallDone, the catalogue's sizes) are 32 bits
// wide; sums of them wrap around as such counters do instead of overflowing, whatever a
// damaged or hostile package holds.

#include <cstdint>

namespace korvant {

inline int32_t WrappingAdd(int32_t counter, int64_t count) {
  return static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(count));
}

}  // namespace korvant
