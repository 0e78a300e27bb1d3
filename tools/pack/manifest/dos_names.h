#pragma once
// DOS names and time stamps as the packer checks and makes them.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace korvant {

// A file or directory name DOS accepts: 1 to 8 characters, optionally a dot and 1 to 3
// more, none of them a blank, a control character or one of "*+,/:;<=>?[\]| (code page 852
// letters are fine). "." and ".." are no names.
bool IsDosFileName(std::string_view name);

// A DOS name for the host name `utf8_name` that `taken` (the upper-case DOS names already
// given in the same directory) does not hold: the name itself when it is a DOS name in code
// page 852; otherwise the name with blanks and all dots but the last left out, characters
// DOS refuses or code page 852 lacks as "_", letters in upper case, the extension cut to 3
// and the base to 6 characters followed by "~1" or the next free number.
std::string SuggestDosName(std::string_view utf8_name, const std::set<std::string>& taken);

// The DOS packed time stamp of a local date and time (date in the high word, time in the low
// word, seconds in two-second steps, rounded down); nullopt outside 1980..2107 or for an
// impossible date or time.
std::optional<uint32_t> PackDosTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace korvant
