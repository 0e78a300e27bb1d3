#pragma once
// Measuring helpers for text buffers: byte buffers whose lines are separated by CR (13)
// and that may hold the help viewer's attribute codes.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvant {

// The bytes that switch display attributes inside a text and take no room on screen.
bool IsTextAttributeCode(char c);

// Number of characters that are not attribute codes, at most 255.
uint8_t VisibleLength(std::string_view s);

// 1 + the number of CR bytes in the buffer; an empty buffer has one line.
uint16_t LineCount(std::string_view buffer);

// Line n (from 1) of the buffer, at most 255 bytes. A line feed at the start of a line is
// not part of it; a buffer with fewer lines gives its last line; a line that begins at or
// after `start_limit` is never examined and gives an empty result.
std::string GetTextLine(std::string_view buffer, int n, std::size_t start_limit = 255);

}  // namespace korvant
