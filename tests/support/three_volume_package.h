#pragma once
// A package of three blocks A, B and C, each on a volume of its own: their headers are too
// long for two of them to share a volume, and a volume may only end inside a file or after a
// block. Each block installs "<name>.TXT" holding its name into `target_root` + its name.

#include <string>

#include "pack/manifest/package_model.h"

namespace korvant::testing {

// The first volume is `file_name`.
PackageModel ThreeVolumePackage(const std::string& target_root, const std::string& file_name);

}  // namespace korvant::testing
