#pragma once
// korvant-pack list: the package header, then every block with its header fields and its
// files (sizes, attributes, time stamps, patch records), across volumes; then the messages
// of the message catalogue beside it, if there is one.

#include <filesystem>
#include <ostream>

namespace korvant {

// Prints the package whose first volume is `package` to `out`; damage goes to `err` with
// its place. Returns the exit code: 0, or 1 when the package is damaged.
int ListPackage(const std::filesystem::path& package, std::ostream& out, std::ostream& err);

}  // namespace korvant
