#pragma once
// korvant-pack extract: writes every block's files under DIR/<block name>/, in the
// subdirectories of the block's stream, with their time stamps and attributes and with
// their patches applied, as the installer would write them. No dialogs.

#include <filesystem>
#include <ostream>

namespace korvant {

// Extracts the package whose first volume is `package` into `directory` (made when
// missing). Names that would lead out of their directory are reported and not written;
// damage stops the extraction. Returns the exit code: 0 when every file was written, else 1.
int ExtractPackage(const std::filesystem::path& package, const std::filesystem::path& directory,
                   std::ostream& out, std::ostream& err);

}  // namespace korvant
