#pragma once
// What the terminal's characters are: UTF-8, or the single-byte charset that the user's
// locale names (ISO 8859-2 and its like). For a single-byte charset every code page 852 byte
// gets the character that shows it there, a line-drawing glyph of the terminal's own set,
// or a plain letter; and the bytes the keyboard sends are read back in that charset.
//
// A C or POSIX locale says nothing about the terminal and counts as UTF-8, so that the
// Czech letters do not turn into plain ones on the many UTF-8 terminals run without a locale.

#include <array>
#include <cstdint>
#include <optional>

namespace korvant {

// The line-drawing glyphs a terminal's alternate character set has.
enum class LineGlyph : uint8_t {
  kNone,
  kHorizontal, kVertical,
  kTopLeft, kTopRight, kBottomLeft, kBottomRight,
  kTeeRight, kTeeLeft, kTeeDown, kTeeUp, kCross,
  kLightShade, kMediumShade, kBlock,
};

class TerminalCharset {
 public:
  // How a code page 852 byte is shown on a single-byte terminal: a character of the locale's
  // charset (`character`, a wide character the locale can write), else a line-drawing glyph,
  // else the ASCII letter in `character`.
  struct Glyph {
    char32_t character = '?';
    LineGlyph line = LineGlyph::kNone;
  };

  // UTF-8: every glyph as it is.
  TerminalCharset() = default;

  // The charset of the current LC_CTYPE locale.
  static TerminalCharset FromLocale();

  bool utf8() const { return utf8_; }
  // Only for a single-byte charset.
  const Glyph& GlyphFor(unsigned char byte) const { return glyphs_[byte]; }
  // The code page 852 byte that a byte of 0x80 or above typed on a single-byte terminal
  // stands for; nullopt when code page 852 has no such character.
  std::optional<unsigned char> TypedByte(unsigned char byte) const { return typed_[byte]; }
  const std::array<std::optional<unsigned char>, 256>& typed_bytes() const { return typed_; }

 private:
  bool utf8_ = true;
  std::array<Glyph, 256> glyphs_{};
  std::array<std::optional<unsigned char>, 256> typed_{};
};

// The line-drawing glyph nearest to a box-drawing, shade or block character (double lines
// become single ones); kNone for any other character.
LineGlyph LineGlyphFor(char32_t c);

}  // namespace korvant
