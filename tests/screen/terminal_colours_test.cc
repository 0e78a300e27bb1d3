#include "screen/terminal_colours.h"

#include <set>

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(TerminalColoursTest, NearestStyle) {
  struct Case {
    uint8_t attribute;
    ColourDepth depth;
    TerminalStyle style;
  };
  // Terminal colour numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 6 cyan, 7 white.
  const Case cases[] = {
      {0x1E, ColourDepth::kSixteen, {11, 4, false, false}},  // yellow on blue
      {0x1E, ColourDepth::kEight, {3, 4, true, false}},
      {0x1E, ColourDepth::kNone, {-1, -1, true, false}},
      {0x70, ColourDepth::kSixteen, {0, 7, false, false}},   // black on grey
      {0x70, ColourDepth::kNone, {-1, -1, false, true}},     // light backgrounds reverse
      {0x71, ColourDepth::kSixteen, {4, 7, false, false}},   // blue on grey
      {0x4E, ColourDepth::kEight, {3, 1, true, false}},      // yellow on red
      {0x2F, ColourDepth::kEight, {7, 2, true, false}},      // white on green
      {0xF0, ColourDepth::kEight, {0, 7, false, false}},     // bright white background: grey
      {0x3E, ColourDepth::kSixteen, {11, 6, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleForAttribute(c.attribute, c.depth), c.style) << int(c.attribute);
  }
}

TEST(TerminalColoursTest, PairNumbersFitThePairsTheTerminalHas) {
  for (ColourDepth depth : {ColourDepth::kSixteen, ColourDepth::kEight}) {
    std::set<std::pair<int, int>> colours;
    std::set<int> pairs;
    for (int attribute = 0; attribute < 256; ++attribute) {
      TerminalStyle style = StyleForAttribute(static_cast<uint8_t>(attribute), depth);
      int pair = ColourPairNumber(style, depth);
      EXPECT_GE(pair, 0);
      EXPECT_LE(pair, ColourPairCount(depth));
      EXPECT_EQ(pair == 0, style.foreground == 7 && style.background == 0);
      colours.insert({style.foreground, style.background});
      pairs.insert(pair);
    }
    EXPECT_EQ(colours.size(), pairs.size());  // one pair per combination of colours
  }
  EXPECT_EQ(ColourPairCount(ColourDepth::kEight), 63);
  EXPECT_EQ(ColourPairNumber(StyleForAttribute(0x70, ColourDepth::kNone), ColourDepth::kNone), 0);
}

}  // namespace
}  // namespace korvant
