#pragma once
// The integrity part of korvant-pack verify: the checksum file beside a package, every file
// it lists, the volumes it leaves out, and the signature of the checksum file.

#include <filesystem>
#include <optional>
#include <ostream>

namespace korvant {

// Checks the checksum file beside the package whose first volume is `package`, and its
// signature: against `trusted_key` (a minisign public key file) when given, which then
// requires both files; for its form only otherwise. Each failure goes to `err` as a line
// that names the file; what was found sound goes to `out`. Without a checksum file and
// without a key nothing is printed. Returns the number of failures.
int CheckPackageIntegrity(const std::filesystem::path& package, const std::optional<std::filesystem::path>& trusted_key,
                          std::ostream& out, std::ostream& err);

}  // namespace korvant
