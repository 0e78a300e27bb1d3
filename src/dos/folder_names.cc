#include "dos/folder_names.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

// Watches are a per-user resource of the host; an installer touches a few dozen folders.
constexpr std::size_t kMaxFolders = 256;

constexpr uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

// The key of a host name: code page 852, upper-cased; nullopt for a name that no DOS name
// stands for.
std::optional<std::string> KeyOf(std::string_view host_name) {
  std::optional<std::string> name = Utf8ToCp852(host_name);
  if (!name) return std::nullopt;
  return UpperCase(*name);
}

std::optional<std::string> ReadFolderFor(const std::string& folder, const std::string& upper_name) {
  DIR* handle = ::opendir(folder.c_str());
  if (handle == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = ::readdir(handle)) {
    if (KeyOf(entry->d_name) == upper_name) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(handle);
  return found;
}

bool Exists(const std::string& folder, const std::string& name) {
  struct stat st {};
  return ::lstat((folder + "/" + name).c_str(), &st) == 0;
}

}  // namespace

FolderNames::FolderNames(Mode mode) : mode_(mode) {}

FolderNames::~FolderNames() {
  if (notify_fd_ >= 0) ::close(notify_fd_);
}

std::optional<std::string> FolderNames::Find(const std::string& folder, const struct stat& folder_stat,
                                             const std::string& upper_name) {
  if (mode_ == Mode::kReadEachTime) return ReadFolderFor(folder, upper_name);
  ReadChanges();
  FolderId id{folder_stat.st_dev, folder_stat.st_ino};
  auto known = folders_.find(id);
  Folder* index = known != folders_.end() ? &known->second : Index(folder, id);
  if (index == nullptr) return ReadFolderFor(folder, upper_name);
  index->last_use = ++uses_;
  auto found = index->names.find(upper_name);
  if (found == index->names.end()) return std::nullopt;
  // A notification can only be missing where the host gives none for this file system (a
  // change made on another machine): an entry that is gone makes the index suspect.
  if (!Exists(folder, found->second)) {
    Forget(folders_.find(id), true);
    return ReadFolderFor(folder, upper_name);
  }
  return found->second;
}

FolderNames::Folder* FolderNames::Index(const std::string& folder, FolderId id) {
  if (notify_fd_ < 0) notify_fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notify_fd_ < 0) return nullptr;
  if (folders_.size() >= kMaxFolders) {
    auto oldest = std::min_element(folders_.begin(), folders_.end(), [](const auto& a, const auto& b) {
      return a.second.last_use < b.second.last_use;
    });
    Forget(oldest, true);
  }
  // Watch first, then read: a change while the folder is read arrives as a notification.
  int watch = ::inotify_add_watch(notify_fd_, folder.c_str(), kWatchedChanges);
  if (watch < 0) return nullptr;
  struct stat st {};
  DIR* handle = ::opendir(folder.c_str());
  if (handle == nullptr || ::fstat(::dirfd(handle), &st) != 0 || FolderId{st.st_dev, st.st_ino} != id) {
    // Another folder has taken the path meanwhile.
    if (handle != nullptr) ::closedir(handle);
    ::inotify_rm_watch(notify_fd_, watch);
    return nullptr;
  }
  Folder& index = folders_[id];
  index.watch = watch;
  folder_of_watch_[watch] = id;
  while (dirent* entry = ::readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (auto key = KeyOf(name)) index.names.emplace(std::move(*key), name);
  }
  ::closedir(handle);
  return &index;
}

void FolderNames::ReadChanges() {
  if (notify_fd_ < 0) return;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t length = ::read(notify_fd_, buffer, sizeof buffer);
    if (length <= 0) return;  // EAGAIN: nothing more has happened
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
      if (event->mask & IN_Q_OVERFLOW) {
        ForgetAll();  // changes were lost: every index is suspect
      } else {
        ApplyChange(event->wd, event->mask, name);
      }
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    // A read that left room for the longest change took every change queued so far.
    if (length + static_cast<ssize_t>(sizeof(inotify_event) + NAME_MAX + 1) <= static_cast<ssize_t>(sizeof buffer)) return;
  }
}

void FolderNames::ApplyChange(int watch, uint32_t mask, std::string_view name) {
  auto owner = folder_of_watch_.find(watch);
  if (owner == folder_of_watch_.end()) return;
  auto folder = folders_.find(owner->second);
  if (folder == folders_.end()) return;
  if (mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
    Forget(folder, false);  // the host drops the watch itself
    return;
  }
  std::optional<std::string> key = KeyOf(name);
  if (!key) return;
  auto& names = folder->second.names;
  auto [first, last] = names.equal_range(*key);
  auto same = std::find_if(first, last, [&](const auto& entry) { return entry.second == name; });
  if (mask & (IN_CREATE | IN_MOVED_TO)) {
    if (same == last) names.emplace(std::move(*key), name);
  } else if (mask & (IN_DELETE | IN_MOVED_FROM)) {
    if (same != last) names.erase(same);
  }
}

void FolderNames::Forget(std::map<FolderId, Folder>::iterator folder, bool remove_watch) {
  if (folder == folders_.end()) return;
  if (remove_watch) ::inotify_rm_watch(notify_fd_, folder->second.watch);
  folder_of_watch_.erase(folder->second.watch);
  folders_.erase(folder);
}

void FolderNames::ForgetAll() {
  for (auto& [id, folder] : folders_) ::inotify_rm_watch(notify_fd_, folder.watch);
  folders_.clear();
  folder_of_watch_.clear();
}

}  // namespace korvant
