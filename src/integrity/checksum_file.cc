/*
 * Reads and writes sha256sum-style checksum files. ParseChecksumFile splits the text into lines
 * and hands each non-empty one to ReadLine. Accepted entries are kept in file order, and each
 * refused line becomes a "line N: why" problem; a name given a second time is refused too.
 * FindChecksum then looks an entry up by exact name.
 */
#include "integrity/checksum_file.h"

#include <set>

#include "integrity/text_lines.h"

namespace korvant {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Why `line` is no checksum line, or empty when it is one; fills `entry`.
std::string ReadLine(std::string_view line, ChecksumEntry& entry) {
  if (line.size() > kLongestChecksumLine) {
    return "longer than " + std::to_string(kLongestChecksumLine) + " bytes";
  }
  // The only caller skips empty lines, so front() has a byte to read.
  if (line.front() == '\\') return "an escaped name (a backslash or line break in it)";
  constexpr std::size_t kHexDigits = 64;
  // substr gives at most 64 bytes; a shorter line yields fewer, and ParseHexDigest refuses any
  // length but 64.
  std::optional<Sha256Digest> digest = ParseHexDigest(line.substr(0, kHexDigits));
  if (!digest) return "no SHA-256 checksum of 64 hex digits";
  // A line needs at least 67 bytes: 64 digits, a space, a ' ' or '*', and one name byte. A 66-byte
  // line that ends in two spaces is refused here.
  if (line.size() < kHexDigits + 3 || line[kHexDigits] != ' ' ||
      (line[kHexDigits + 1] != ' ' && line[kHexDigits + 1] != '*')) {
    return "no file name after the checksum";
  }
  std::string_view name = line.substr(kHexDigits + 2);
  if (!IsPlainFileName(name)) return "a name that is not a file in this directory";
  entry = {std::string(name), *digest};
  return {};
}

}  // namespace

std::optional<Sha256Digest> ParseHexDigest(std::string_view text) {
  Sha256Digest digest;
  // Each byte takes two hex digits, so 32 bytes need exactly 64 characters; e.g. "0a" gives 10 for
  // that byte.
  if (text.size() != digest.size() * 2) return std::nullopt;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    digest[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return digest;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

ChecksumList ParseChecksumFile(std::string_view text) {
  ChecksumList list;
  std::set<std::string, std::less<>> names;
  std::vector<std::string_view> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    ChecksumEntry entry;
    std::string problem = ReadLine(lines[i], entry);
    // Duplicates are checked only among lines that parsed, so the first valid line for a name wins
    // and later lines for it become problems.
    if (problem.empty() && !names.insert(entry.name).second) problem = "a file named a second time";
    if (problem.empty()) {
      list.entries.push_back(std::move(entry));
    } else {
      // i + 1 counts from 1 and includes the skipped empty lines, so the number matches the file's
      // own line.
      list.problems.push_back("line " + std::to_string(i + 1) + ": " + problem);
    }
  }
  return list;
}

std::string FormatChecksumFile(const std::vector<ChecksumEntry>& entries) {
  std::string text;
  for (const ChecksumEntry& entry : entries) text += HexText(entry.digest) + "  " + entry.name + "\n";
  return text;
}

const ChecksumEntry* FindChecksum(const ChecksumList& list, std::string_view name) {
  for (const ChecksumEntry& entry : list.entries) {
    // ParseChecksumFile refuses repeated names, so a list it made holds at most one match.
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace korvant
