#pragma once
// The built-in default of every message the installer shows, as the code page 852 bytes
// the screen shows. The texts are written in the source as UTF-8 and converted once.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvant {

// The default of a message number. Empty for numbers that the installer does not use, for
// 71 (its text comes from the block) and for 13 and 27, which have the builders below.
std::string DefaultMessage(uint16_t number);

// Message 13, the wrong package version: its default carries the four version bytes of the
// package header (taken as they are, not converted).
std::string VersionMessageDefault(std::string_view version_bytes);

// Message 27, the help viewer's status text, has a default for each way help is opened.
enum class HelpOpenedFrom : uint8_t { kMessageBoxOrOverview = 0, kMenuOrDialog = 1 };
std::string HelpStatusDefault(HelpOpenedFrom origin);

// One default text as written in the source. `part` tells apart the two defaults of 27
// (HelpOpenedFrom) and the pieces of 13 before (0) and after (1) the version bytes.
struct DefaultTextSource {
  uint16_t number;
  uint8_t part;
  std::string_view utf8;
};
std::span<const DefaultTextSource> DefaultTextSources();

}  // namespace korvant
