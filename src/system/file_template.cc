/*
 * Expands a template in one pass, driven by a three-state marker. Plain bytes are copied as they
 * are. "$" starts a number, which is looked up in the block log or, as 255, taken as the last
 * generated name. "{" collects a block name, which is resolved through FindEntry. A number that
 * resolves to nothing stops the expansion at once and marks the result incomplete.
 */
#include "system/file_template.h"

#include <cstdint>

namespace korvant {
namespace {

constexpr uint32_t kLastGeneratedMarker = 255;
constexpr uint32_t kNumberLimit = 0xFFFF;  // larger numbers refer to nothing, like 0
constexpr char kEndOfTemplate = '\r';     // one more step after the last byte, never written

enum class Marker { kNone, kNumber, kName };

}  // namespace

ExpandedTemplate ExpandTemplate(std::string_view text, const BlockLog& log,
                                std::string_view last_generated_name) {
  ExpandedTemplate result;
  std::string& out = result.bytes;
  out.reserve(text.size());
  Marker marker = Marker::kNone;
  uint32_t number = 0;
  std::string name;
  // The loop runs one step past the last byte, so a "$N" at the very end is still resolved.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    bool end = i == text.size();
    char c = end ? kEndOfTemplate : text[i];
    switch (marker) {
      case Marker::kNone:
        if (end) break;
        if (c == '$') {
          marker = Marker::kNumber;
          number = 0;
        } else if (c == '{') {
          marker = Marker::kName;
          name.clear();
        } else {
          out += c;
        }
        break;
      case Marker::kNumber:
        if (c >= '0' && c <= '9') {
          // Digits past the limit are still read but no longer added, so the value cannot overflow
          // 32 bits.
          if (number <= kNumberLimit) number = number * 10 + static_cast<uint32_t>(c - '0');
          break;
        }
        // The log is checked first, so with 255 or more blocks "$255" names the 255th block and
        // not the last generated file. "$0", or a number with nothing behind it, ends the
        // expansion here.
        if (number >= 1 && number <= log.size()) {
          out += log[number - 1].dir.str();
        } else if (number == kLastGeneratedMarker && !last_generated_name.empty()) {
          out += last_generated_name;
        } else {
          result.complete = false;
          return result;
        }
        marker = Marker::kNone;
        if (!end) out += c;
        break;
      case Marker::kName:
        if (end) break;
        if (c != '}') {
          name += c;
          break;
        }
        if (std::optional<std::size_t> found = FindEntry(name, log, log.size())) {
          out += log[*found].dir.str();
        } else {
          out += '{';
          out += name;
          out += '}';
        }
        marker = Marker::kNone;
        break;
    }
  }
  return result;
}

}  // namespace korvant
