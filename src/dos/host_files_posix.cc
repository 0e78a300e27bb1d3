/*
 * Carries out the host file interface with POSIX calls on native byte paths, so UTF-8 spellings
 * pass through unchanged. Entries are described from stat into HostEntry. The read-only attribute
 * comes from the owner's write bit and the directory attribute from the file type; hidden, system
 * and archive live as hex text in an extended attribute. Handles are file descriptors stored in
 * HostHandle. Every failure maps errno to a DOS code through DosErrorFromErrno, with -1 marking a
 * failed handle or position.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "dos/posix_error.h"
#include "dos/dos_services.h"
#include "dos/host_files.h"

namespace korvant {
namespace {

constexpr char kDosAttribXattr[] = "user.DOSATTRIB";
// Read-only and directory come from the mode, so only these bits are stored in the extended
// attribute.
constexpr uint8_t kXattrBits = kAttrHidden | kAttrSystem | kAttrArchive;

// The writable flag looks only at the owner's write bit, and permissions keep the setuid, setgid
// and sticky bits as well.
HostEntry EntryOf(const struct stat& st) {
  HostEntry entry;
  entry.kind = S_ISREG(st.st_mode)   ? HostEntry::Kind::kFile
               : S_ISDIR(st.st_mode) ? HostEntry::Kind::kDirectory
                                     : HostEntry::Kind::kOther;
  entry.writable = (st.st_mode & S_IWUSR) != 0;
  entry.permissions = st.st_mode & 07777;
  entry.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  entry.size = st.st_size;
  entry.modified = st.st_mtime;
  return entry;
}

// A missing attribute, a file system without extended attributes, or an empty value all give 0.
uint8_t ReadXattrBits(const std::filesystem::path& path) {
  char value[64] = {};
  // One byte is held back so the value can be NUL-terminated for strtoul.
  ssize_t n = ::getxattr(path.c_str(), kDosAttribXattr, value, sizeof value - 1);
  if (n <= 0) return 0;
  value[n] = '\0';
  // Kept as text "0x20", as Samba's and Wine's older formats do.
  unsigned long bits = std::strtoul(value, nullptr, 0);
  // Base 0 accepts hex, octal or decimal text; any bit outside the three kept here is dropped.
  return static_cast<uint8_t>(bits & kXattrBits);
}

// Must run right after the failing call, before anything else can change errno; -1 also equals
// kNoHostHandle.
int Failed(int& error) {
  error = DosErrorFromErrno(errno);
  return -1;
}

}  // namespace

std::filesystem::path HostPathFromUtf8(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string Utf8Of(const std::filesystem::path& path) { return path.string(); }

// POSIX look-ups match names by exact bytes, so a miss here does not prove that no entry differing
// only in case exists.
bool HostNamesIgnoreCase() { return false; }

bool LookAtHostPath(const std::filesystem::path& path, HostEntry& entry) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  entry = EntryOf(st);
  return true;
}

bool LookAtHostEntry(const std::filesystem::path& path, HostEntry& entry, bool& is_link) {
  is_link = false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    is_link = true;
    // The link's target cannot be reached, so this is a dangling link: it exists, but its entry
    // stays empty.
    if (::stat(path.c_str(), &st) != 0) {
      entry = HostEntry{};
      return true;
    }
  }
  entry = EntryOf(st);
  return true;
}

std::optional<std::filesystem::path> RealHostPath(const std::filesystem::path& path) {
  // With a null buffer, realpath allocates the result with malloc, and it is freed once copied.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::filesystem::path result(real);
  std::free(real);
  return result;
}

bool IsSameOrBelow(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  const std::string& real = inner.native();
  const std::string& real_root = outer.native();
  // Needed because the boundary test below would look for a second '/' after "/" and reject "/x".
  if (real_root == "/") return true;
  // The name must also end where the root ends: "/data/x" is below "/data", while "/database" only
  // shares its prefix.
  return real.compare(0, real_root.size(), real_root) == 0 &&
         (real.size() == real_root.size() || real[real_root.size()] == '/');
}

uint8_t HostAttributes(const std::filesystem::path& path, const HostEntry& entry) {
  uint8_t attributes = ReadXattrBits(path);
  if (entry.is_directory()) attributes |= kAttrDirectory;
  if (!entry.writable) attributes |= kAttrReadOnly;
  return attributes;
}

int SetHostAttributes(const std::filesystem::path& path, const HostEntry& entry, uint8_t attributes) {
  if (!entry.is_directory()) {
    mode_t old_mode = entry.permissions;
    // Setting read-only clears every write bit; clearing it adds only the owner's. For example,
    // 0644 becomes 0444 and goes back to 0644. A folder's mode is never changed.
    mode_t mode = (attributes & kAttrReadOnly) ? (old_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                               : (old_mode | S_IWUSR);
    if (mode != old_mode && ::chmod(path.c_str(), mode) != 0) return DosErrorFromErrno(errno);
  }
  uint8_t bits = attributes & kXattrBits;
  // With no bits left, the attribute is removed, so plain files carry none.
  if (bits != 0) {
    char value[8];
    // A byte in hex fits in 8 characters with its NUL; n excludes the NUL, so none is stored.
    int n = std::snprintf(value, sizeof value, "0x%x", bits);
    ::setxattr(path.c_str(), kDosAttribXattr, value, static_cast<size_t>(n), 0);
  } else {
    ::removexattr(path.c_str(), kDosAttribXattr);
  }
  // A file system without extended attributes simply drops these bits.
  return kDosOk;
}

int MakeHostFileWritable(const std::filesystem::path& path, const HostEntry& entry) {
  if (entry.writable || entry.is_directory()) return kDosOk;
  // Only the owner's write bit is added to the permissions seen at look-up.
  return ::chmod(path.c_str(), entry.permissions | S_IWUSR) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

HostHandle OpenHostFile(const std::filesystem::path& path, HostAccess access, int& error) {
  int flags = access == HostAccess::kRead ? O_RDONLY
              : access == HostAccess::kReadNoLink ? O_RDONLY | O_NOFOLLOW
                                                  : O_RDWR | O_NOFOLLOW;
  // Non-blocking: opening a FIFO would wait for a writer.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed(error);
  // What was opened may have changed since the look-up: it must still be a regular file.
  struct stat opened {};
  // fstat checks the object actually opened, so a folder, device or FIFO that slipped in is closed
  // and reported as not found.
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    error = kDosFileNotFound;
    return kNoHostHandle;
  }
  // Regular files ignore O_NONBLOCK; it is cleared all the same.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

HostHandle OpenHostAppend(const std::filesystem::path& path, int& error) {
  // Mode 0644 before the umask; O_APPEND puts each write at the end even when others write too.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return Failed(error);
  return fd;
}

HostHandle CreateHostFile(const std::filesystem::path& path, HostCreation creation, int& error) {
  // No-follow: a link planted between the look-up and the open makes the open fail.
  int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  // O_EXCL with O_CREAT fails on any existing name, a link included; O_TRUNC keeps an existing
  // file's inode and mode.
  flags |= creation == HostCreation::kNewOnly ? O_EXCL : O_TRUNC;
  // Mode 0666 before the umask applies only to a newly created file.
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // EEXIST can only come from the O_EXCL case and becomes the DOS "file exists" code.
    if (errno == EEXIST) {
      error = kDosFileExists;
      return kNoHostHandle;
    }
    return Failed(error);
  }
  return fd;
}

int SetHostFilePermissions(HostHandle handle, uint32_t permissions) {
  return ::fchmod(static_cast<int>(handle), permissions) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int32_t ReadHostFile(HostHandle handle, void* buffer, int32_t count, int& error) {
  for (;;) {
    // A short read is returned as it is, with 0 meaning end of file; only interrupted calls are
    // retried.
    ssize_t n = ::read(static_cast<int>(handle), buffer, static_cast<size_t>(count));
    if (n >= 0) return static_cast<int32_t>(n);
    if (errno != EINTR) return Failed(error);
  }
}

int32_t WriteHostFile(HostHandle handle, const void* buffer, int32_t count, int& error) {
  int32_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  // On failure it returns the bytes written so far with `error` set, so a result below `count`
  // signals the failure.
  while (done < count) {
    ssize_t n = ::write(static_cast<int>(handle), in + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      error = DosErrorFromErrno(errno);
      break;
    }
    done += static_cast<int32_t>(n);
  }
  return done;
}

int64_t SeekHostFile(HostHandle handle, int64_t position, bool relative, int& error) {
  off_t moved = ::lseek(static_cast<int>(handle), position, relative ? SEEK_CUR : SEEK_SET);
  if (moved < 0) return Failed(error);
  return moved;
}

int64_t HostFileSize(HostHandle handle, int& error) {
  struct stat st {};
  if (::fstat(static_cast<int>(handle), &st) != 0) return Failed(error);
  return st.st_size;
}

bool CloseHostFile(HostHandle handle, int& error) {
  if (::close(static_cast<int>(handle)) == 0) return true;
  error = DosErrorFromErrno(errno);
  return false;
}

bool SetHostFileTime(HostHandle handle, std::time_t modified, int& error) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time alone, and tv_sec is then ignored; the new modification time
  // has no fraction of a second.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = modified;
  times[1].tv_nsec = 0;
  if (::futimens(static_cast<int>(handle), times) == 0) return true;
  error = DosErrorFromErrno(errno);
  return false;
}

std::optional<std::time_t> HostFileTime(HostHandle handle, int& error) {
  struct stat st {};
  if (::fstat(static_cast<int>(handle), &st) != 0) {
    error = DosErrorFromErrno(errno);
    return std::nullopt;
  }
  return st.st_mtime;
}

int RemoveHostFile(const std::filesystem::path& path) {
  // unlink removes a link itself, never its target.
  return ::unlink(path.c_str()) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int RenameHostEntry(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int MakeHostFolder(const std::filesystem::path& path) {
  // Mode 0777 before the umask.
  return ::mkdir(path.c_str(), 0777) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int RemoveHostFolder(const std::filesystem::path& path) {
  return ::rmdir(path.c_str()) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int ReadHostFolder(const std::filesystem::path& path, const std::function<void(std::string_view)>& take) {
  DIR* handle = ::opendir(path.c_str());
  if (handle == nullptr) return DosErrorFromErrno(errno);
  // Names come in the file system's own order and are passed on as raw bytes.
  while (dirent* entry = ::readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") take(name);
  }
  ::closedir(handle);
  return kDosOk;
}

// Once SIGXFSZ is ignored, an oversized write fails with EFBIG instead of killing the process.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

int64_t HostFreeBytes(const std::filesystem::path& path, int& error) {
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) != 0) return Failed(error);
  // f_bavail counts blocks free to unprivileged users; for example, 1000 blocks of 4096 bytes give
  // 4096000.
  return static_cast<int64_t>(static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize);
}

}  // namespace korvant
