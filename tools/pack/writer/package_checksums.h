#pragma once
// The checksum file that the packer writes beside a package: NAME.SHA256, in sha256sum's
// format, with a line for every file of the package.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "integrity/sha256.h"

namespace korvant {

// The checksum file's name for the package whose first volume is `first_volume`: the
// volume's base name without the "1" that numbers it, and ".SHA256" (SETUP1.PAK:
// SETUP.SHA256; PROG.PAK: PROG.SHA256).
std::string ChecksumFileName(const std::string& first_volume);

// The signature file's name beside the checksum file `checksum_file`.
std::string SignatureFileName(const std::string& checksum_file);

// The SHA-256 of the host file `path`, read in pieces; nullopt, with "PATH cannot be read"
// in `error`, when it cannot be read to its end.
std::optional<Sha256Digest> HashHostFile(const std::filesystem::path& path, std::string& error);

// Writes `directory`/`name` with a line for each of `files` (all in `directory`). False,
// with a message, when a file cannot be read or the checksum file cannot be written.
bool WriteChecksumFile(const std::filesystem::path& directory, const std::string& name,
                       const std::vector<std::filesystem::path>& files, std::string& error);

}  // namespace korvant
