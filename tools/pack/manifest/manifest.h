#pragma once
// The packer's manifest: a TOML file that describes a package. Texts are UTF-8 and become
// code page 852; host paths are relative to the manifest's directory.
//
//   [package]                      name, version, overall_total, font_kind, font,
//                                  background | background_text (+ background_attribute),
//                                  help_name | help_text | help_file, help_options,
//                                  auto_start, volume_size, catalogue, extra_files
//   [[block]]                      every block header field (see ReadBlock in manifest.cc),
//                                  files (a host directory), subdirectories, attributes, time
//   [[block.file]]                 path, dos_name, attributes, time,
//                                  patch = { offset, text | bytes | file }
//   [[block.directory]]            path, dos_name
//   [block.catalogue]              title, name, directory, condition, flags, flags2, size_a,
//                                  reserved, size

#include <filesystem>
#include <string>
#include <vector>

#include "pack/manifest/package_model.h"

namespace korvant {

// Reads the manifest into `model`. False when there are problems; each one names the file,
// the line, the table and the key ("demo.toml:12: block 2 (Base): title: is longer than 50
// characters").
bool ReadManifest(const std::filesystem::path& path, PackageModel& model, std::vector<std::string>& problems);

}  // namespace korvant
