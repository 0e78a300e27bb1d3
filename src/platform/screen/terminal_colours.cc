#include "platform/screen/terminal_colours.h"

namespace korvant {
namespace {

// The classic order is black, blue, green, cyan, red, magenta, brown, grey; terminals
// count black, red, green, yellow, blue, magenta, cyan, white.
constexpr int16_t kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

TerminalStyle StyleForAttribute(uint8_t attribute, ColourDepth depth) {
  int fg = attribute & 0x0F;
  int bg = attribute >> 4;
  TerminalStyle style;
  switch (depth) {
    case ColourDepth::kSixteen:
      style.foreground = static_cast<int16_t>(kTerminalColour[fg & 7] + (fg & 8));
      style.background = static_cast<int16_t>(kTerminalColour[bg & 7] + (bg & 8));
      break;
    case ColourDepth::kEight:
      style.foreground = kTerminalColour[fg & 7];
      style.background = kTerminalColour[bg & 7];
      style.bold = (fg & 8) != 0;
      break;
    case ColourDepth::kNone:
      // Light backgrounds become reverse video, bright foregrounds bold.
      style.foreground = -1;
      style.background = -1;
      style.reverse = (bg & 7) == 7 || bg >= 8;
      style.bold = (fg & 8) != 0;
      break;
  }
  return style;
}

int ColourPairNumber(const TerminalStyle& style, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kSixteen: return style.background * 16 + style.foreground + 1;
    case ColourDepth::kEight: return style.background * 8 + style.foreground + 1;
    case ColourDepth::kNone: return 0;
  }
  return 0;
}

int ColourPairCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kSixteen: return 256;
    case ColourDepth::kEight: return 64;
    case ColourDepth::kNone: return 0;
  }
  return 0;
}

}  // namespace korvant
