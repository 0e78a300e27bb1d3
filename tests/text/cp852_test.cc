/*
 * Tests for converting between code page 852 bytes and UTF-8, and for the screen glyph shown for a
 * byte.
 */
#include "text/cp852.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

// A successful round trip for all 256 bytes, control bytes included, requires each byte to map to
// a different UTF-8 sequence.
TEST(Cp852Test, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    auto back = Utf8ToCp852(Cp852ToUtf8(byte));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, byte) << b;
  }
}

TEST(Cp852Test, CzechTextAndFailures) {
  EXPECT_EQ(Cp852ToUtf8("Vlo\xA7te disketu \x9F\xA1slo 2"), "Vložte disketu číslo 2");
  EXPECT_EQ(Utf8ToCp852("Ř€"), std::nullopt);     // no euro sign in the code page
  EXPECT_EQ(Utf8ToCp852("\xC3"), std::nullopt);    // cut sequence
  EXPECT_EQ(Utf8ToCp852("\xC0\x80"), std::nullopt);  // overlong zero
}

// Control bytes and box-drawing bytes are shown as visible symbols, while ASCII letters stay
// themselves.
TEST(Cp852Test, ScreenGlyphs) {
  EXPECT_EQ(Cp852Glyph(0x00), U' ');
  EXPECT_EQ(Cp852Glyph(0x11), U'◄');
  EXPECT_EQ(Cp852Glyph(0xF0), U'≡');
  EXPECT_EQ(Cp852Glyph(0xB0), U'░');
  EXPECT_EQ(Cp852Glyph(0xDB), U'█');
  EXPECT_EQ(Cp852Glyph('A'), U'A');
}

}  // namespace
}  // namespace korvant
