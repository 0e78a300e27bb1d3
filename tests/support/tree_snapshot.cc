#include "support/tree_snapshot.h"

#include <sys/xattr.h>

#include <fstream>
#include <sstream>

namespace korvant::testing {
namespace fs = std::filesystem;

namespace {

std::string DosAttributeXattr(const fs::path& path) {
  char value[64];
  ssize_t size = lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
  return size < 0 ? std::string("-") : std::string(value, static_cast<std::size_t>(size));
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
    std::string relative = fs::relative(entry.path(), root).string();
    auto permissions = static_cast<unsigned>(entry.symlink_status().permissions());
    std::ostringstream line;
    if (entry.is_directory()) {
      line << "dir perms " << std::oct << permissions;
    } else {
      fs::file_time_type stamp = fs::last_write_time(entry.path());
      line << "file perms " << std::oct << permissions << std::dec << " attr "
           << DosAttributeXattr(entry.path()) << " time ";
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
