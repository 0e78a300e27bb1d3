/*
 * Parses a "major.minor" DOS version string into a DosVersion, giving 0.0 for any malformed input,
 * and answers the console font height with a fixed 0.
 */
#include "dos/platform_probe.h"

#include <charconv>

namespace korvant {
namespace {

bool ParseByte(std::string_view text, uint8_t& value) {
  unsigned parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Rejects an empty part, trailing text such as "7.1x" and values above 255, so "7.300" fails on
  // its minor part.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || parsed > 255) {
    return false;
  }
  value = static_cast<uint8_t>(parsed);
  return true;
}

}  // namespace

DosVersion ProbeDosVersion(std::string_view text) {
  std::size_t dot = text.find('.');
  DosVersion version;
  if (dot == std::string_view::npos || !ParseByte(text.substr(0, dot), version.major) ||
      !ParseByte(text.substr(dot + 1), version.minor)) {
    // Returns a fresh 0.0 rather than `version`, whose major is already set when only the minor
    // fails, as with "7.x".
    return DosVersion{};
  }
  return version;
}

uint8_t ProbeConsoleFontHeight() { return 0; }

}  // namespace korvant
