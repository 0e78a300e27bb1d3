/*
 * Converts between code page 852 bytes, Unicode and UTF-8. kUpperHalf, indexed by the byte minus
 * 0x80, serves both directions: Cp852ToUnicode reads it and UnicodeToCp852 scans it, while bytes
 * below 0x80 pass through unchanged. Cp852Glyph adds screen glyphs for control bytes. Cp852ToUtf8
 * and Utf8ToCp852 apply the single-character functions to whole strings, and the latter fails as a
 * whole on any bad or unmappable character.
 */
#include "text/cp852.h"

#include <array>
#include <utility>

namespace korvant {
namespace {

constexpr char32_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // F8
};

// Indexed directly by a control byte from 0x00 to 0x1F; only Cp852Glyph uses it, for display.
constexpr char32_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Czech and Slovak letters with diacritics and their plain letters.
constexpr std::pair<unsigned char, char> kPlainLetters[] = {
    {0x82, 'e'}, {0x85, 'u'}, {0x90, 'E'}, {0x91, 'L'}, {0x92, 'l'}, {0x95, 'L'},
    {0x96, 'l'}, {0x9B, 'T'}, {0x9C, 't'}, {0x9F, 'c'}, {0xA0, 'a'}, {0xA1, 'i'},
    {0xA2, 'o'}, {0xA3, 'u'}, {0xA6, 'Z'}, {0xA7, 'z'}, {0xAC, 'C'}, {0xB5, 'A'},
    {0xB7, 'E'}, {0xD2, 'D'}, {0xD3, 'E'}, {0xD4, 'd'}, {0xD5, 'N'}, {0xD8, 'e'},
    {0xDE, 'U'}, {0xE0, 'O'}, {0xE5, 'n'}, {0xE6, 'S'}, {0xE7, 's'}, {0xE9, 'U'},
    {0xEB, 'U'}, {0xEC, 'y'}, {0xED, 'Y'}, {0xFB, 'u'}, {0xFC, 'R'}, {0xFD, 'r'},
};

}  // namespace

unsigned char Cp852PlainLetter(unsigned char byte) {
  // A linear search; a byte not in the list, ASCII included, comes back unchanged.
  for (const auto& [letter, plain] : kPlainLetters) {
    if (letter == byte) return static_cast<unsigned char>(plain);
  }
  return byte;
}

char32_t Cp852ToUnicode(unsigned char byte) {
  return byte < 0x80 ? static_cast<char32_t>(byte) : kUpperHalf[byte - 0x80];
}

char32_t Cp852Glyph(unsigned char byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte == 0x7F) return 0x2302;  // house
  // These two bytes show a different glyph on screen from the one their Unicode conversion gives.
  if (byte == 0xF0) return 0x2261;  // the menu glyph
  return Cp852ToUnicode(byte);
}

std::optional<unsigned char> UnicodeToCp852(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  // A linear scan over the 128 entries; a character that is neither ASCII nor in the table has no
  // byte.
  for (int i = 0; i < 128; ++i) {
    if (kUpperHalf[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Example: for U+2500, 0x2500 >> 12 = 2 gives 0xE2, (0x2500 >> 6) & 0x3F = 0x14 gives 0x94, and
// 0x2500 & 0x3F = 0 gives 0x80.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Needs pos < s.size() on entry, because the lead byte is read without a check. On success pos
// stands after the last byte used; on failure it may stand inside the sequence.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos) {
  auto lead = static_cast<unsigned char>(s[pos++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t c;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < extra; ++i) {
    if (pos >= s.size()) return std::nullopt;
    auto next = static_cast<unsigned char>(s[pos]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
    ++pos;
  }
  // Overlong forms are rejected by the smallest value each length may encode: C1 81 decodes to
  // 0x41, which is below 0x80, and fails. Surrogates and values above 0x10FFFF fail too.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

std::string Cp852ToUtf8(std::string_view text) {
  std::string out;
  // Each byte of 0x80 or above takes at least two UTF-8 bytes, so this reservation is only a size
  // hint.
  out.reserve(text.size() * 2);
  for (char byte : text) AppendUtf8(out, Cp852ToUnicode(static_cast<unsigned char>(byte)));
  return out;
}

std::optional<std::string> Utf8ToCp852(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto c = DecodeUtf8(text, pos);
    // Any invalid sequence, or any character without a code page byte, fails the whole string, and
    // no partial result is returned.
    if (!c) return std::nullopt;
    auto byte = UnicodeToCp852(*c);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace korvant
