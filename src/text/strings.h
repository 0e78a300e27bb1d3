#pragma once
// Pure string and path helpers on code page 852 byte strings. None has state or reports
// errors; every result is at most 255 bytes long.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvant {

// Upper case of one character: a..z and the Czech and Slovak letters of code page 852.
char UpCaseChar(char c);
std::string UpperCase(std::string_view s);

// The string without its leading (TrimLeft) or trailing (TrimRight) run of `c`.
std::string TrimLeft(char c, std::string_view s);
std::string TrimRight(char c, std::string_view s);
// Leading and trailing blanks removed; tabs are not blanks.
std::string Trim(std::string_view s);

// Takes the characters before the first blank off `s` into `word` and leaves the rest
// without its leading blanks. Without a blank the whole of `s` is the word.
void NextWord(std::string& s, std::string& word);

struct PathParts {
  std::string directory;  // at most 67 bytes, never ends with a backslash
  std::string name;       // at most 8 bytes
  std::string extension;  // at most 4 bytes, without the dot
};
// Splits a DOS path at its last backslash and its file part at the first dot.
PathParts SplitPath(std::string_view path);

// "." + extension, or empty for an empty extension.
std::string ExtWithDot(std::string_view extension);

int32_t MinLong(int32_t a, int32_t b);

// Cuts a string to at most `capacity` bytes.
std::string CutTo(std::string_view s, std::size_t capacity);

}  // namespace korvant
