#pragma once
// A block's files from a host directory tree: the files of each directory in name order,
// then each subdirectory entered with FE 'S' and left with FE 'N'.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pack/manifest/package_model.h"

namespace korvant {

struct TreeFile {
  std::string relative_path;  // host names joined with "/", as the manifest names the file
  PackedFile* file;           // points into the stream
};

// Appends the tree below `root` to `stream`; the attributes come from the host file (its
// write permission and the DOS attributes kept beside it), the time stamp from its
// modification time. `files` receives every file with its path relative to the root. False
// with a message naming the host path for a name that is no DOS name, a directory path
// longer than 67 characters, or a file that cannot be read.
bool ReadFileTree(const std::filesystem::path& root, std::vector<StreamCommand>& stream,
                  std::vector<TreeFile>& files, std::string& error);

}  // namespace korvant
