#pragma once
// The host's notifications of entries that appear in and vanish from watched folders, made
// by anyone. One file per host behind it: inotify on Linux; where the host gives none, no
// folder can be watched.

#include <filesystem>
#include <functional>
#include <string>

namespace korvant {

class FolderWatcher {
 public:
  struct Change {
    enum class Kind {
      kAdded,       // `name` appeared in the folder of `watch`
      kRemoved,     // `name` vanished from it
      kFolderGone,  // the folder went, and its watch with it
      kLost,        // changes were lost: every folder is suspect (`watch` is -1)
    };
    int watch = -1;
    Kind kind = Kind::kLost;
    std::string name;  // UTF-8
  };

  FolderWatcher() = default;
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // Starts watching `folder`; its watch, or -1 when the host cannot watch it.
  int Watch(const std::filesystem::path& folder);
  void Unwatch(int watch);
  // Calls `take` with every change since the last call.
  void ReadChanges(const std::function<void(const Change&)>& take);

 private:
  int handle_ = -1;  // the host's own, where it has one
};

}  // namespace korvant
