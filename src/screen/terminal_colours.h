#pragma once
// How a screen attribute (16 classic colours for foreground and background) looks on a
// terminal that has 16, 8 or no colours.

#include <cstdint>

namespace korvant {

enum class ColourDepth : uint8_t { kNone, kEight, kSixteen };

struct TerminalStyle {
  int16_t foreground = 7;  // terminal colour number (curses order), -1 without colours
  int16_t background = 0;
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// The nearest style the terminal can show for an attribute.
TerminalStyle StyleForAttribute(uint8_t attribute, ColourDepth depth);

// The colour pair number that stands for a style's colours (0 is white on black, which
// the terminal defines itself), and how many pairs the depth needs besides pair 0.
int ColourPairNumber(const TerminalStyle& style, ColourDepth depth);
int ColourPairCount(ColourDepth depth);

}  // namespace korvant
