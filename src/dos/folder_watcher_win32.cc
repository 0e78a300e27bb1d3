#include "dos/folder_watcher.h"

namespace korvant {

// Windows compares names without regard to case itself (host_files_win32.cc), so the DOS
// services never ask for a folder's index there; a folder asked for all the same is read whole.
FolderWatcher::~FolderWatcher() = default;

int FolderWatcher::Watch(const std::filesystem::path&) { return -1; }

void FolderWatcher::Unwatch(int) {}

void FolderWatcher::ReadChanges(const std::function<void(const Change&)>&) {}

}  // namespace korvant
