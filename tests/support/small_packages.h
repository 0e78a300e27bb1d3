#pragma once
// Packages that tests of whole installations share: the demo product as its manifest packs
// it, and a package of one block.

#include <string>
#include <vector>

#include "pack/manifest/package_model.h"

namespace korvant::testing {

// examples/demo/demo.toml as korvant-pack reads it.
PackageModel DemoPackage();

// One block PROG ("Program") that installs `files` into `target_dir`, without a block
// catalogue (the installer asks block by block).
PackageModel OneBlockPackage(const std::string& target_dir, std::vector<PackedFile> files);

}  // namespace korvant::testing
