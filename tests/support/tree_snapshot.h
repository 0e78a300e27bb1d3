#pragma once
// A directory tree as a test compares it with another: every entry below the root with its
// kind, bytes, time stamp, permissions and DOS attributes, so that two installations can be told to have made the same tree.

#include <filesystem>
#include <map>
#include <string>

namespace korvant::testing {

// Relative path -> a description of the entry. Files written by the run itself (generated
// files, a configuration file) carry the time of the run: their time stamp counts only as
// "new" when it lies after `made_after`, so that two runs a second apart still compare.
using TreeSnapshot = std::map<std::string, std::string>;

TreeSnapshot SnapshotTree(const std::filesystem::path& root,
                          std::filesystem::file_time_type made_after = std::filesystem::file_time_type::max());

// The differences of two snapshots, one line each; empty when they are the same.
std::string TreeDifferences(const TreeSnapshot& expected, const TreeSnapshot& actual);

}  // namespace korvant::testing
