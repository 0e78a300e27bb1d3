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

// The DOS names the manifest gives to files and directories of the tree whose host names are
// none (or that it wants named otherwise): the path relative to the root, as the manifest
// spells it, and the DOS name in code page 852.
using DosRenames = std::map<std::string, std::string>;

// How the manifest asks for the tree to be read.
struct TreeOptions {
  DosRenames renames;
  bool subdirectories = true;  // false: only the files directly in the root
};

struct FileTree {
  std::vector<TreeFile> files;
  std::vector<std::string> directories;  // relative paths, as for the files
};

// Appends the tree below `root` to `stream`, each entry under its name in the options'
// renames or else its host name; the attributes come from the host file (its write permission and the DOS
// attributes kept beside it), the time stamp from its modification time. `tree` receives
// every file and directory with its path relative to the root. False with a message naming
// the host path for a name that is no DOS name, two names of a directory that are one name
// to DOS, a directory path longer than 67 characters, or a file that cannot be read.
bool ReadFileTree(const std::filesystem::path& root, const TreeOptions& options, std::vector<StreamCommand>& stream,
                  FileTree& tree, std::string& error);

}  // namespace korvant
