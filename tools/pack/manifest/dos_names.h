#pragma once
// DOS names and time stamps as the packer checks and makes them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvant {

// A file or directory name DOS accepts: 1 to 8 characters, optionally a dot and 1 to 3
// more, none of them a blank, a control character or one of "*+,/:;<=>?[\]| (code page 852
// letters are fine). "." and ".." are no names.
bool IsDosFileName(std::string_view name);

// The DOS packed time stamp of a local date and time (date in the high word, time in the low
// word, seconds in two-second steps, rounded down); nullopt outside 1980..2107 or for an
// impossible date or time.
std::optional<uint32_t> PackDosTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace korvant
