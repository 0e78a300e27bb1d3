#include "dos/folder_names.h"

#include <algorithm>
#include <cstdint>

#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

// Watches are a per-user resource of the host; an installer touches a few dozen folders.
constexpr std::size_t kMaxFolders = 256;

// The key of a host name: code page 852, upper-cased; nullopt for a name that no DOS name
// stands for.
std::optional<std::string> KeyOf(std::string_view host_name) {
  std::optional<std::string> name = Utf8ToCp852(host_name);
  if (!name) return std::nullopt;
  return UpperCase(*name);
}

std::optional<std::string> ReadFolderFor(const std::filesystem::path& folder, const std::string& upper_name) {
  std::optional<std::string> found;
  ReadHostFolder(folder, [&](std::string_view name) {
    if (!found && KeyOf(name) == upper_name) found = std::string(name);
  });
  return found;
}

bool Exists(const std::filesystem::path& folder, const std::string& name) {
  HostEntry entry;
  bool is_link = false;
  return LookAtHostEntry(folder / HostPathFromUtf8(name), entry, is_link);
}

}  // namespace

FolderNames::FolderNames(Mode mode) : mode_(mode) {}

FolderNames::~FolderNames() = default;

std::optional<std::string> FolderNames::Find(const std::filesystem::path& folder, const HostFileId& folder_id,
                                             const std::string& upper_name) {
  if (mode_ == Mode::kReadEachTime) return ReadFolderFor(folder, upper_name);
  ReadChanges();
  FolderId id = folder_id;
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

FolderNames::Folder* FolderNames::Index(const std::filesystem::path& folder, FolderId id) {
  if (folders_.size() >= kMaxFolders) {
    auto oldest = std::min_element(folders_.begin(), folders_.end(), [](const auto& a, const auto& b) {
      return a.second.last_use < b.second.last_use;
    });
    Forget(oldest, true);
  }
  // Watch first, then read: a change while the folder is read arrives as a notification.
  int watch = watcher_.Watch(folder);
  if (watch < 0) return nullptr;
  Folder index;
  index.watch = watch;
  int error = ReadHostFolder(folder, [&](std::string_view name) {
    if (auto key = KeyOf(name)) index.names.emplace(std::move(*key), name);
  });
  HostEntry now;
  if (error != 0 || !LookAtHostPath(folder, now) || now.id != id) {
    // Another folder has taken the path meanwhile.
    watcher_.Unwatch(watch);
    return nullptr;
  }
  folder_of_watch_[watch] = id;
  Folder& kept = folders_[id] = std::move(index);
  return &kept;
}

void FolderNames::ReadChanges() {
  watcher_.ReadChanges([this](const FolderWatcher::Change& change) { ApplyChange(change); });
}

void FolderNames::ApplyChange(const FolderWatcher::Change& change) {
  using Kind = FolderWatcher::Change::Kind;
  if (change.kind == Kind::kLost) {
    ForgetAll();  // changes were lost: every index is suspect
    return;
  }
  auto owner = folder_of_watch_.find(change.watch);
  if (owner == folder_of_watch_.end()) return;
  auto folder = folders_.find(owner->second);
  if (folder == folders_.end()) return;
  if (change.kind == Kind::kFolderGone) {
    Forget(folder, false);  // the host drops the watch itself
    return;
  }
  std::optional<std::string> key = KeyOf(change.name);
  if (!key) return;
  auto& names = folder->second.names;
  auto [first, last] = names.equal_range(*key);
  auto same = std::find_if(first, last, [&](const auto& entry) { return entry.second == change.name; });
  if (change.kind == Kind::kAdded) {
    if (same == last) names.emplace(std::move(*key), change.name);
  } else if (same != last) {
    names.erase(same);
  }
}

void FolderNames::Forget(std::map<FolderId, Folder>::iterator folder, bool remove_watch) {
  if (folder == folders_.end()) return;
  if (remove_watch) watcher_.Unwatch(folder->second.watch);
  folder_of_watch_.erase(folder->second.watch);
  folders_.erase(folder);
}

void FolderNames::ForgetAll() {
  for (auto& [id, folder] : folders_) watcher_.Unwatch(folder.watch);
  folders_.clear();
  folder_of_watch_.clear();
}

}  // namespace korvant
