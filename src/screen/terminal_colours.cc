#include "screen/terminal_colours.h"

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

namespace {

int ColourCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kSixteen: return 16;
    case ColourDepth::kEight: return 8;
    case ColourDepth::kNone: return 0;
  }
  return 0;
}

}  // namespace

// Pair 0 is the terminal's own white on black and cannot be changed; it stands for that
// combination, so that N colours need only N x N - 1 pairs (64 pairs are common).
int ColourPairNumber(const TerminalStyle& style, ColourDepth depth) {
  int count = ColourCount(depth);
  if (count == 0) return 0;
  int index = style.background * count + style.foreground;
  constexpr int kWhiteOnBlack = 7;
  if (index == kWhiteOnBlack) return 0;
  return index < kWhiteOnBlack ? index + 1 : index;
}

int ColourPairCount(ColourDepth depth) {
  int count = ColourCount(depth);
  return count == 0 ? 0 : count * count - 1;
}

}  // namespace korvant
