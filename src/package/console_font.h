#pragma once
// The screen font a package may carry.

namespace korvant {

struct Installer;

inline constexpr int kConsoleFontBytes = 7680;  // an 8 x 16 and an 8 x 14 font of 256 characters

// Reads the font blob (always, so that the header position stays right) and loads it when
// the screen can take it. No host screen can, so FontKind drops to 0 whenever a font is
// carried; a package asking for plain letters (FontKind 1) carries none and keeps its kind.
void LoadConsoleFont(Installer& installer);

}  // namespace korvant
