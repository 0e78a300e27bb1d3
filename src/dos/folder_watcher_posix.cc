/*
 * Reports entries that appear in or vanish from watched folders. All watches share one inotify
 * instance, which the first Watch opens as non-blocking. ReadChanges drains whatever is queued
 * without waiting and passes each event to the callback as a Change carrying the watch number
 * Watch returned. The destructor closes the instance, which ends every watch.
 */
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <cstdint>

#include "dos/folder_watcher.h"

namespace korvant {
namespace {

// IN_ONLYDIR makes adding a watch on anything but a folder fail; changes to a file's contents are
// not asked for.
constexpr uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatcher::~FolderWatcher() {
  if (handle_ >= 0) ::close(handle_);
}

int FolderWatcher::Watch(const std::filesystem::path& folder) {
  if (handle_ < 0) handle_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (handle_ < 0) return -1;
  return ::inotify_add_watch(handle_, folder.c_str(), kWatchedChanges);
}

void FolderWatcher::Unwatch(int watch) {
  if (handle_ >= 0) ::inotify_rm_watch(handle_, watch);
}

void FolderWatcher::ReadChanges(const std::function<void(const Change&)>& take) {
  if (handle_ < 0) return;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t length = ::read(handle_, buffer, sizeof buffer);
    if (length <= 0) return;  // EAGAIN: nothing more has happened
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      Change change;
      change.watch = event->wd;
      if (event->len > 0) change.name = event->name;
      // An overflow record means the kernel dropped changes, and it is tied to no watched folder.
      if (event->mask & IN_Q_OVERFLOW) {
        change.watch = -1;
        change.kind = Change::Kind::kLost;
      } else if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
        change.kind = Change::Kind::kFolderGone;  // the host drops the watch itself
      } else if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
        change.kind = Change::Kind::kAdded;
      } else if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
        change.kind = Change::Kind::kRemoved;
      } else {
        change.kind = Change::Kind::kAdded;  // nothing else is asked for
      }
      take(change);
      // Each record is the fixed header followed by len bytes of name, with the NUL and padding
      // counted in len.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    // A read that left room for the longest change took every change queued so far.
    if (length + static_cast<ssize_t>(sizeof(inotify_event) + NAME_MAX + 1) <= static_cast<ssize_t>(sizeof buffer)) return;
  }
}

}  // namespace korvant
