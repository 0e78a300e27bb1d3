#pragma once
// The checksum file beside a package, in the format of sha256sum: one line per file,
// "<64 hex digits>  <name>" (or " *<name>" for binary mode), so that `sha256sum -c` checks it
// too. Only plain names of files in the checksum file's own directory are accepted.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "integrity/sha256.h"

namespace korvant {

struct ChecksumEntry {
  std::string name;
  Sha256Digest digest;
};

struct ChecksumList {
  std::vector<ChecksumEntry> entries;  // in the order of the file
  // One text per refused line, "line N: why", without the line's bytes (which may be huge
  // or hold control characters). Empty lines are no problem.
  std::vector<std::string> problems;
};

// The longest line accepted: a digest, two separators and a name of 255 bytes.
inline constexpr std::size_t kLongestChecksumLine = 64 + 2 + 255;

// The largest checksum file read: far more than the lines of 255 volumes and a few extra
// files.
inline constexpr std::size_t kLargestChecksumFile = 1 << 20;

// Reads a checksum file. A line is refused when it is too long, has no digest of 64 hex
// digits followed by "  " or " *", names a file that is no plain name (see
// IsPlainFileName), uses sha256sum's escaped form, or names a file a second time.
ChecksumList ParseChecksumFile(std::string_view text);

// The checksum file for `entries`, in text mode as sha256sum writes it, each line ending
// with '\n'. Every name must be a plain file name.
std::string FormatChecksumFile(const std::vector<ChecksumEntry>& entries);

// Whether `name` names a file in the current directory and nothing else: not empty, not "."
// or "..", without '/', '\\', ':' and control characters.
bool IsPlainFileName(std::string_view name);

// The entry for `name` (compared exactly), or nullptr.
const ChecksumEntry* FindChecksum(const ChecksumList& list, std::string_view name);

// The digest written as 64 hex digits (either case), or nullopt.
std::optional<Sha256Digest> ParseHexDigest(std::string_view text);

}  // namespace korvant
