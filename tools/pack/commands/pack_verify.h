#pragma once
// korvant-pack verify: checks the checksum file beside a package and its signature, decodes
// every item of the package (header blobs, picture, files) and reports the first damage with
// its volume and offset.

#include <filesystem>
#include <optional>
#include <ostream>

namespace korvant {

// Checks the package whose first volume is `package`. Damage, files that do not match the
// checksum file, a signature that the trusted key (a minisign public key file, when given)
// does not accept, and names that would lead out of the target directory go to `err` with
// their places. Returns the exit code: 0 for a sound package, 1 otherwise.
int VerifyPackage(const std::filesystem::path& package, std::ostream& out, std::ostream& err,
                  const std::optional<std::filesystem::path>& trusted_key = std::nullopt);

}  // namespace korvant
