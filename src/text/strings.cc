/*
 * Implements the string helpers declared beside it: upper-casing through a 256-entry table built
 * at compile time, trimming, splitting off words, and splitting DOS paths. Trimming and
 * upper-casing pass their result through CutTo, which bounds it to 255 bytes, and SplitPath uses
 * CutTo to bound each path field. No call keeps state for the next.
 */
#include "text/strings.h"

#include <array>

namespace korvant {
namespace {

constexpr std::size_t kMaxString = 255;

// The table starts as the identity, so every byte without an upper-case form maps to itself. That
// covers digits, punctuation, upper-case letters and national bytes not listed in kPairs. The
// ASCII letters and the pairs then overwrite their entries.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 'a' + 'A');
  // The national letters of code page 852 that have an upper-case form the installer knows.
  constexpr unsigned char kPairs[][2] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x85, 0xDE}, {0x89, 0xD3}, {0x8B, 0x8A}, {0x93, 0xE2},
      {0x94, 0x99}, {0x96, 0x95}, {0x9C, 0x9B}, {0x9F, 0xAC}, {0xA0, 0xB5}, {0xA1, 0xD6},
      {0xA2, 0xE0}, {0xA3, 0xE9}, {0xA7, 0xA6}, {0xD4, 0xD2}, {0xD8, 0xB7}, {0xE7, 0xE6},
      {0xEC, 0xED}, {0xFB, 0xEB}, {0xFD, 0xFC}};
  // Only the lower-case byte of each pair is written. The upper-case byte keeps its identity
  // entry, so upper-casing an upper-case letter returns it unchanged.
  for (const auto& pair : kPairs) table[pair[0]] = pair[1];
  return table;
}

constexpr auto kUpperTable = MakeUpperTable();

}  // namespace

char UpCaseChar(char c) {
  return static_cast<char>(kUpperTable[static_cast<unsigned char>(c)]);
}

std::string UpperCase(std::string_view s) {
  // The input is cut before mapping, so a longer input still gives at most 255 bytes.
  std::string result = CutTo(s, kMaxString);
  for (char& c : result) c = UpCaseChar(c);
  return result;
}

std::string TrimLeft(char c, std::string_view s) {
  // An empty string, or one made only of `c`, has no such position and gives an empty result.
  std::size_t first = s.find_first_not_of(c);
  return first == std::string_view::npos ? std::string() : CutTo(s.substr(first), kMaxString);
}

std::string TrimRight(char c, std::string_view s) {
  std::size_t last = s.find_last_not_of(c);
  return last == std::string_view::npos ? std::string() : CutTo(s.substr(0, last + 1), kMaxString);
}

std::string Trim(std::string_view s) { return TrimRight(' ', TrimLeft(' ', s)); }

// A blank at position 0 gives an empty word. For example, s = "ab  cd" gives word "ab" and leaves
// s = "cd"; s = "ab " gives word "ab" and leaves s empty.
void NextWord(std::string& s, std::string& word) {
  std::size_t blank = s.find(' ');
  if (blank == std::string::npos) {
    word = s;
    s.clear();
    return;
  }
  word = s.substr(0, blank);
  // The rest starts at the blank itself, and TrimLeft removes that whole run of blanks (and cuts
  // the rest to 255 bytes).
  s = TrimLeft(' ', std::string_view(s).substr(blank));
}

PathParts SplitPath(std::string_view path) {
  // The path is cut to 79 bytes before splitting. For example, "C:\DOS\EDIT.COM" gives directory
  // "C:\DOS", name "EDIT" and extension "COM".
  path = path.substr(0, std::min<std::size_t>(path.size(), 79));
  PathParts parts;
  std::size_t slash = path.rfind('\\');
  std::string_view file = path;
  if (slash != std::string_view::npos) {
    // A backslash at the very first position leaves the directory empty.
    if (slash >= 1) parts.directory = CutTo(path.substr(0, slash), 67);
    file = path.substr(slash + 1);
  }
  // The dot is searched for only after the last backslash, and the first dot wins. For example,
  // "A.B.C" gives name "A" and extension "B.C".
  std::size_t dot = file.find('.');
  if (dot == std::string_view::npos) {
    parts.name = CutTo(file, 8);
  } else {
    parts.name = CutTo(file.substr(0, dot), 8);
    parts.extension = CutTo(file.substr(dot + 1), 4);
  }
  return parts;
}

std::string ExtWithDot(std::string_view extension) {
  std::string result;
  if (!extension.empty()) result.append(".").append(extension);
  return result;
}

// When the values are equal, `a` is returned.
int32_t MinLong(int32_t a, int32_t b) { return b < a ? b : a; }

std::string CutTo(std::string_view s, std::size_t capacity) {
  return std::string(s.substr(0, std::min(s.size(), capacity)));
}

}  // namespace korvant
