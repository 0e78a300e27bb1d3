#pragma once
// korvant-pack verify: decodes every item of a package (header blobs, picture, files) and
// reports the first damage with its volume and offset.

#include <filesystem>
#include <ostream>

namespace korvant {

// Checks the package whose first volume is `package`. Damage, and names that would lead
// out of the target directory, go to `err` with their places. Returns the exit code: 0 for
// a sound package, 1 otherwise.
int VerifyPackage(const std::filesystem::path& package, std::ostream& out, std::ostream& err);

}  // namespace korvant
