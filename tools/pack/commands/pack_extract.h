#pragma once
// korvant-pack extract: writes every block's files under DIR/<block name>/, in the
// subdirectories of the block's stream, with their time stamps and attributes and with
// their patches applied, by the installer's own unpacking steps. No dialogs.

#include <filesystem>
#include <ostream>

namespace korvant {

// Extracts the package whose first volume is `package` into `directory` (made when
// missing). A file or subdirectory name that would lead out of its directory stops the
// extraction as the installer stops there, and so does damage; a block whose name would is
// reported and left out. `jobs` items are decoded at once. Returns the exit code: 0 when
// every file was written, else 1.
int ExtractPackage(const std::filesystem::path& package, const std::filesystem::path& directory,
                   std::ostream& out, std::ostream& err, int jobs = 1);

}  // namespace korvant
