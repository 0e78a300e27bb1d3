#pragma once
// The checksum file beside the first volume (NAME.SHA256, as sha256sum writes it) and its
// minisign signature (NAME.SHA256.minisig). When the checksum file is there, every volume
// and every companion file of the package is hashed whole before anything is read from it,
// and a file that does not match ends the installation.

#include <optional>
#include <string>
#include <string_view>

#include "package/integrity_failure.h"
#include "package/package_reader.h"

namespace korvant {

// The DOS path of the checksum file: beside the first volume, named after it without the
// "1" that numbers it (SETUP1.PAK: SETUP.SHA256). Taken while the first volume is open.
std::string ChecksumFilePath(const VolumeNaming& naming);

// Reads the checksum file beside the open first volume and its signature, puts the
// checksums in force and checks the first volume, leaving it at its start. With
// `source.trusted_key` a signature of the checksum file by that key is required; without
// one, a signature that is there is read for its form only. No checksum file and no key:
// nothing is checked (nullopt). Returns what keeps the package from being used.
std::optional<IntegrityFailure> LoadPackageChecksums(PackageReader& reader);

// Hashes the open `file` (opened from the DOS path `path`) whole and compares it with its
// line in `checksums`; leaves it at its start. Nullopt when it matches.
std::optional<IntegrityFailure> CheckPackageFile(const PackageChecksums& checksums, DosFile& file,
                                                 std::string_view path);

// Tells the user and ends the installer with the run-time error of `failure`.
[[noreturn]] void EndForIntegrity(PackagePrompts& prompts, const IntegrityFailure& failure);

// With checksums in force: checks the volume just opened before anything is read from it,
// and ends the installer when it does not match.
void CheckOpenedVolume(PackageReader& reader);

// Opens a companion file of the package (the block catalogue, the message catalogue)
// read-only. With checksums in force it is checked first: one that does not match, or one
// the checksum file lists that is not there, ends the installer.
DosFile OpenPackageCompanion(PackageReader& reader, std::string_view path);

}  // namespace korvant
