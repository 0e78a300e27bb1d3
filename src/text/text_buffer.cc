/*
 * Measures CR-separated text buffers and takes single lines out of them. The attribute codes are
 * the seven bytes listed in IsTextAttributeCode, and these take no room on screen.
 */
#include "text/text_buffer.h"

#include <algorithm>

namespace korvant {

bool IsTextAttributeCode(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x01: case 0x02: case 0x04: case 0x05: case 0x11: case 0x13: case 0x17:
      return true;
    default:
      return false;
  }
}

uint8_t VisibleLength(std::string_view s) {
  auto count = std::count_if(s.begin(), s.end(), [](char c) { return !IsTextAttributeCode(c); });
  // The count is clamped before narrowing, so 300 visible characters give 255 rather than a
  // wrapped value.
  return static_cast<uint8_t>(std::min<std::ptrdiff_t>(count, 255));
}

uint16_t LineCount(std::string_view buffer) {
  // Only CR bytes are counted, so a CR LF pair ends one line and a lone LF ends none.
  return static_cast<uint16_t>(1 + std::count(buffer.begin(), buffer.end(), '\r'));
}

std::string GetTextLine(std::string_view buffer, int n, std::size_t start_limit) {
  std::size_t start = 0;
  for (int line = 1; line < n; ++line) {
    // The limit is checked before each search, so no line that starts at or past `start_limit` is
    // scanned. With the default of 255, asking for a line that begins at byte 300 gives an empty
    // string.
    if (start >= start_limit) return std::string();
    std::size_t cr = buffer.find('\r', start);
    if (cr == std::string_view::npos) break;  // fewer lines: the last one is returned
    start = cr + 1;
  }
  if (start >= start_limit) return std::string();
  // The LF of a CR LF line ending is skipped here, so such texts give the same lines as CR-only
  // texts.
  if (start < buffer.size() && buffer[start] == '\n') ++start;
  std::size_t end = buffer.find('\r', start);
  if (end == std::string_view::npos) end = buffer.size();
  return std::string(buffer.substr(start, std::min<std::size_t>(end - start, 255)));
}

}  // namespace korvant
