/*
 * Decides from the LC_CTYPE codeset whether the terminal is UTF-8. If it is not, two 256-entry
 * tables are filled: how each code page 852 byte is drawn in the locale's charset, and which code
 * page 852 byte each high byte typed on the keyboard stands for. FromLocale asks the C library
 * once per byte, so the result depends on the locale in force when it is called.
 */
#include "screen/terminal_charset.h"

#include <langinfo.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "text/cp852.h"

namespace korvant {
namespace {

bool CodesetIsUtf8OrAscii(const char* codeset) {
  // When no codeset is known, the terminal counts as UTF-8, the same as under a C or POSIX locale.
  if (codeset == nullptr) return true;
  for (const char* name : {"UTF-8", "utf8", "ANSI_X3.4-1968", "ASCII", "US-ASCII"}) {
    if (std::strcmp(codeset, name) == 0) return true;
  }
  return false;
}

bool LocaleCanWrite(char32_t c) {
  // wcrtomb encodes one character with a fresh shift state; a result of -1 means the locale's
  // charset has no bytes for it.
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(c), &state) != static_cast<std::size_t>(-1);
}

std::optional<char32_t> LocaleCharacter(unsigned char byte) {
  const char text[1] = {static_cast<char>(byte)};
  wchar_t wide = 0;
  std::mbstate_t state{};
  // Only a byte that decodes on its own into one character counts; an invalid or incomplete byte
  // gives nullopt, and typed_ stays empty for it.
  if (std::mbrtowc(&wide, text, 1, &state) != 1) return std::nullopt;
  return static_cast<char32_t>(wide);
}

}  // namespace

LineGlyph LineGlyphFor(char32_t c) {
  switch (c) {
    case 0x2500: case 0x2550: return LineGlyph::kHorizontal;
    case 0x2502: case 0x2551: return LineGlyph::kVertical;
    case 0x250C: case 0x2554: return LineGlyph::kTopLeft;
    case 0x2510: case 0x2557: return LineGlyph::kTopRight;
    case 0x2514: case 0x255A: return LineGlyph::kBottomLeft;
    case 0x2518: case 0x255D: return LineGlyph::kBottomRight;
    case 0x251C: case 0x2560: return LineGlyph::kTeeRight;
    case 0x2524: case 0x2563: return LineGlyph::kTeeLeft;
    case 0x252C: case 0x2566: return LineGlyph::kTeeDown;
    case 0x2534: case 0x2569: return LineGlyph::kTeeUp;
    case 0x253C: case 0x256C: return LineGlyph::kCross;
    case 0x2591: return LineGlyph::kLightShade;
    case 0x2592: case 0x2593: return LineGlyph::kMediumShade;
    case 0x2588: case 0x25A0: return LineGlyph::kBlock;
    default: return LineGlyph::kNone;
  }
}

TerminalCharset TerminalCharset::FromLocale() {
  TerminalCharset charset;
  if (CodesetIsUtf8OrAscii(nl_langinfo(CODESET))) return charset;
  charset.utf8_ = false;
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    const char32_t shown = Cp852Glyph(b);
    Glyph& glyph = charset.glyphs_[b];
    // The fallbacks go from best to worst: the character itself, then the terminal's line glyph,
    // then a blank for half blocks, then a plain ASCII letter.
    if (LocaleCanWrite(shown)) {
      glyph.character = shown;
    } else if (LineGlyph line = LineGlyphFor(shown); line != LineGlyph::kNone) {
      glyph.line = line;
    } else if (shown == 0x2580 || shown == 0x2584) {
      glyph.character = ' ';  // half blocks are shadows: better none than a wrong one
    } else {
      glyph.character = static_cast<unsigned char>(Cp852PlainLetter(b));
      // Only printable ASCII is kept from the plain-letter lookup; anything else becomes '?'.
      if (glyph.character >= 0x80 || glyph.character < 0x20) glyph.character = '?';
    }
    if (b >= 0x80) {
      if (std::optional<char32_t> typed = LocaleCharacter(b)) {
        charset.typed_[b] = UnicodeToCp852(*typed);
      }
    }
  }
  return charset;
}

}  // namespace korvant
