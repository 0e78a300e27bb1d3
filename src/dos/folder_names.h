#pragma once
// Finding an entry of a host folder by its DOS name without regard to letter case, at about
// constant cost per name. Reading the whole folder for each name would make extracting n
// files into one folder cost n squared.
//
// A folder searched once keeps an index of its names, upper-cased as code page 852. The
// index follows every change to the folder, the installer's own and anyone else's, through
// the host's change notifications (FolderWatcher), which are read before each search. A
// folder the host cannot watch is read whole on each search, as correct as before and as slow.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dos/folder_watcher.h"
#include "dos/host_files.h"

namespace korvant {

class FolderNames {
 public:
  enum class Mode {
    kIndexed,     // an index per folder, kept current by change notifications
    kReadEachTime  // every search reads the folder (where notifications are missing)
  };

  explicit FolderNames(Mode mode = Mode::kIndexed);
  ~FolderNames();
  FolderNames(const FolderNames&) = delete;
  FolderNames& operator=(const FolderNames&) = delete;

  // The host name of the entry of `folder` whose name, read as code page 852 and
  // upper-cased, is `upper_name`; nullopt when there is none. `folder_id` tells one folder
  // from another. Of several entries that differ only in case, any one is found.
  std::optional<std::string> Find(const std::filesystem::path& folder, const HostFileId& folder_id,
                                  const std::string& upper_name);

  // How many folders are indexed now (for tests).
  std::size_t indexed_folders() const { return folders_.size(); }

 private:
  using FolderId = HostFileId;
  struct Folder {
    int watch = -1;
    uint64_t last_use = 0;
    std::unordered_multimap<std::string, std::string> names;  // upper-cased -> host name
  };

  Folder* Index(const std::filesystem::path& folder, FolderId id);
  void ReadChanges();
  void ApplyChange(const FolderWatcher::Change& change);
  void Forget(std::map<FolderId, Folder>::iterator folder, bool remove_watch);
  void ForgetAll();

  Mode mode_;
  FolderWatcher watcher_;
  std::map<FolderId, Folder> folders_;
  std::unordered_map<int, FolderId> folder_of_watch_;
  uint64_t uses_ = 0;
};

}  // namespace korvant
