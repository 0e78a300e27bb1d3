/*
 * Turns code page 852 package values into printable UTF-8 for the packer's commands: DisplayText
 * maps each byte and escapes control bytes, and DisplayLines splits a buffer at CR breaks and
 * passes each line through it.
 */
#include "pack/commands/display_text.h"

#include <cstdio>

#include "text/cp852.h"

namespace korvant {

std::string DisplayText(std::string_view cp852) {
  std::string text;
  text.reserve(cp852.size());
  for (char c : cp852) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      AppendUtf8(text, Cp852ToUnicode(byte));
    }
  }
  return text;
}

std::vector<std::string> DisplayLines(std::string_view cp852) {
  std::vector<std::string> lines;
  while (!cp852.empty()) {
    // With no CR left, npos makes substr take the rest and the loop ends; a buffer ending in CR
    // gives no empty last line.
    std::size_t end = cp852.find('\r');
    lines.push_back(DisplayText(cp852.substr(0, end)));
    if (end == std::string_view::npos) break;
    cp852.remove_prefix(end + 1);
    if (!cp852.empty() && cp852.front() == '\n') cp852.remove_prefix(1);
  }
  return lines;
}

std::string DosDateTimeText(uint32_t packed) {
  unsigned date = packed >> 16, time = packed & 0xFFFF;
  char text[32];
  // Seconds are stored halved, hence the doubling: time 0x6000 gives 12:00:00.
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (date >> 9), (date >> 5) & 0x0F,
                date & 0x1F, time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2);
  return text;
}

std::string AttributeText(uint8_t attributes) {
  static constexpr char kLetters[] = "RHSVDA??";
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X ", attributes);
  std::string result = text;
  for (int bit = 0; bit < 8; ++bit) {
    if (attributes & (1u << bit)) result += kLetters[bit];
  }
  if (attributes == 0) result += "-";
  return result;
}

}  // namespace korvant
