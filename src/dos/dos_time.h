#pragma once
// DOS packed date and time (date in the high word, time in the low word), local time with
// two-second steps.

#include <cstdint>
#include <ctime>

namespace korvant {

uint32_t PackDosDateTime(std::time_t t);
// The host time of a packed value; -1 when the value names no valid moment.
std::time_t UnpackDosDateTime(uint32_t packed);

}  // namespace korvant
