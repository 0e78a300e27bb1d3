/*
 * Describes a directory tree as a map from relative path to one line per entry, and lists the
 * differences between two such maps. SnapshotTree walks the tree recursively. TreeDifferences
 * reports missing, differing and unexpected paths, in path order, since the map is sorted.
 */
#include "support/tree_snapshot.h"

#include <fstream>
#include <sstream>

#include "dos/host_files.h"

namespace korvant::testing {
namespace fs = std::filesystem;

namespace {

// The DOS attributes as the host keeps them (user.DOSATTRIB and the mode on POSIX).
std::string DosAttributes(const fs::path& path) {
  HostEntry entry;
  // An entry the host lookup cannot see gets "-" for its attributes.
  if (!LookAtHostPath(path, entry)) return "-";
  return std::to_string(HostAttributes(path, entry));
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TreeSnapshot SnapshotTree(const fs::path& root, fs::file_time_type made_after) {
  TreeSnapshot snapshot;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::u8string generic = fs::relative(entry.path(), root).generic_u8string();
    std::string relative(generic.begin(), generic.end());
    // symlink_status gives a link's own permissions rather than those of its target.
    auto permissions = static_cast<unsigned>(entry.symlink_status().permissions());
    std::ostringstream line;
    if (entry.is_directory()) {
      // Permissions are written in octal, so perms 0755 show as 755.
      line << "dir perms " << std::oct << permissions;
    } else {
      fs::file_time_type stamp = fs::last_write_time(entry.path());
      line << "file perms " << std::oct << permissions << std::dec << " attr "
           << DosAttributes(entry.path()) << " time ";
      // With the default made_after of file_time_type::max, no stamp lies after it and every time
      // is written as a raw count. With an earlier moment given, files stamped after it show
      // "new", so that two runs compare equal.
      if (stamp > made_after) {
        line << "new";
      } else {
        line << stamp.time_since_epoch().count();
      }
      line << " bytes " << Contents(entry.path());
    }
    snapshot[relative] = line.str();
  }
  return snapshot;
}

std::string TreeDifferences(const TreeSnapshot& expected, const TreeSnapshot& actual) {
  std::string differences;
  for (const auto& [path, description] : expected) {
    auto found = actual.find(path);
    if (found == actual.end()) {
      differences += "missing: " + path + "\n";
    } else if (found->second != description) {
      // Descriptions hold whole file contents, so each side is cut to 120 characters.
      differences += "differs: " + path + "\n  expected " + description.substr(0, 120) + "\n  actual   " +
                     found->second.substr(0, 120) + "\n";
    }
  }
  for (const auto& [path, description] : actual) {
    if (!expected.count(path)) differences += "unexpected: " + path + "\n";
  }
  return differences;
}

}  // namespace korvant::testing
