#pragma once
// The screen font a package may carry.

#include <cstdint>

#include "package/package_reader.h"

namespace korvant {

inline constexpr int kConsoleFontBytes = 7680;  // an 8 x 16 and an 8 x 14 font of 256 characters

// Reads the font blob (always, so that the header position stays right) and loads it when
// the screen can take it. No host screen can, so `font_kind` (FontKind) drops to 0 whenever
// a font is carried; a package asking for plain letters (FontKind 1) carries none and keeps
// its kind.
void LoadConsoleFont(PackageReader& reader, uint8_t& font_kind);

}  // namespace korvant
