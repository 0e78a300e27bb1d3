#pragma once
// A first manifest for a folder of product files, for the supplier to edit and build.

#include <filesystem>
#include <optional>
#include <string>

namespace korvant {

// The manifest's text: one block for the loose files of `root` and one for each folder in
// it, each installed below one product directory named after `root`; every file or folder
// whose host name is no DOS name gets a DOS name, unique in its directory, in an entry that
// says so. Host paths are written relative to `manifest_dir`. nullopt with a message when
// `root` cannot be read or holds a name that is not UTF-8.
std::optional<std::string> StarterManifest(const std::filesystem::path& root, const std::filesystem::path& manifest_dir,
                                           std::string& error);

}  // namespace korvant
