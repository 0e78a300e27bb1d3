#pragma once
// Writes a package as files: the volumes, the block catalogue and the extra files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pack/manifest/package_model.h"
#include "pack/writer/pack_observer.h"
#include "pack/writer/parallel_compress.h"

namespace korvant {

// The host names of the volumes of a package whose first volume is `first_volume` (a DOS
// name such as SETUP1.PAK): named as the installer looks for them (SETUP1.PAK, SETUP2.PAK,
// ...). Empty when the name is no plain DOS file name of up to 8 + 3 characters.
std::vector<std::string> VolumeFileNames(const std::string& first_volume, int count);

// The host name of the block catalogue: the first volume's base name with ".CTX".
std::string CatalogueFileName(const std::string& first_volume);

// Writes `bytes` as the file `path`, replacing it. False, with "cannot write PATH", when
// that fails.
bool WritePackageFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Builds the package and writes it into `directory` (which must exist). False, with a
// message, when the package cannot be built or a file cannot be written. `written`, when
// given, receives the paths of the written files in order; `observer` hears of every file
// packed.
bool WritePackage(const PackageModel& model, const std::filesystem::path& directory, std::string& error,
                  std::vector<std::filesystem::path>* written = nullptr, PackObserver* observer = nullptr,
                  const CompressionOptions& compression = {});

}  // namespace korvant
