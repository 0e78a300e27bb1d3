#pragma once
// Package values as the packer's commands print them: texts in UTF-8, DOS time stamps and
// attributes in words a supplier reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

// Code page 852 text as UTF-8; control bytes (the colour codes of help texts, the centring
// byte 3, line breaks) show as \xNN.
std::string DisplayText(std::string_view cp852);

// A text buffer's lines (separated by CR, a LF after it belongs to the break), each as
// DisplayText shows it.
std::vector<std::string> DisplayLines(std::string_view cp852);

// "1996-04-01 12:00:00" for a DOS packed date (high word) and time (low word); the fields
// are shown as they are, also where they name no real day.
std::string DosDateTimeText(uint32_t packed);

// "0x21 RA": the byte and a letter for each bit (Read-only, Hidden, System, Volume label,
// Directory, Archive; "?" for the two that have no meaning).
std::string AttributeText(uint8_t attributes);

}  // namespace korvant
