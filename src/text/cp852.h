#pragma once
// Code page 852 <-> Unicode. File names cross the host boundary through the text tables;
// the screen shows every byte as a glyph through the glyph table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvant {

// The character a code page 852 byte stands for in text (bytes below 0x80 are ASCII).
char32_t Cp852ToUnicode(unsigned char byte);

// The glyph a byte shows on the screen: like Cp852ToUnicode, but the control bytes show as
// the classic graphic glyphs, 0 as a blank and 0xF0 as the menu glyph.
char32_t Cp852Glyph(unsigned char byte);

// The plain ASCII letter for a Czech or Slovak letter with a diacritic (the form shown on
// screens without national characters); every other byte as it is.
unsigned char Cp852PlainLetter(unsigned char byte);

// The code page 852 byte of a character, if the code page has one.
std::optional<unsigned char> UnicodeToCp852(char32_t c);

// UTF-8 encoding of one character, appended to `out`.
void AppendUtf8(std::string& out, char32_t c);

// Decodes one UTF-8 character at `pos` and advances it; nullopt (and one byte skipped) on
// a malformed sequence.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos);

// Code page 852 text as UTF-8.
std::string Cp852ToUtf8(std::string_view text);

// UTF-8 text as code page 852; nullopt when the text is not UTF-8 or holds a character
// that code page 852 lacks.
std::optional<std::string> Utf8ToCp852(std::string_view text);

}  // namespace korvant
