#pragma once
// The host's file system as the DOS services use it: entries looked at, files opened and
// created, folders read, attributes, time stamps and free space. Each host has one file
// behind this header (host_files_posix.cc, host_files_win32.cc). Host paths are built from
// UTF-8 with HostPathFromUtf8 and read back with Utf8Of, never through the narrow string forms of
// std::filesystem::path (which Windows reads in its own code page). Every failure gives a DOS
// error code.

#include <compare>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvant {

// The host path whose UTF-8 spelling is `utf8`, and the UTF-8 spelling of a host path.
std::filesystem::path HostPathFromUtf8(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path& path);

// Tells one file or folder from another as long as both exist.
struct HostFileId {
  uint64_t volume = 0;
  uint64_t index = 0;
  auto operator<=>(const HostFileId&) const = default;
};

// What the host says about one directory entry.
struct HostEntry {
  enum class Kind { kFile, kDirectory, kOther };
  Kind kind = Kind::kOther;
  bool writable = true;  // a file that may be written: not read-only
  uint32_t permissions = 0;  // the POSIX mode's permission bits, where the host has them
  HostFileId id;
  int64_t size = 0;
  std::time_t modified = 0;

  bool is_file() const { return kind == Kind::kFile; }
  bool is_directory() const { return kind == Kind::kDirectory; }
};

// Whether the host itself finds a name without regard to letter case, as DOS does (Windows):
// a name its own look-up misses is not there in any case.
bool HostNamesIgnoreCase();

// Whether something stands at `path`, links followed.
bool LookAtHostPath(const std::filesystem::path& path, HostEntry& entry);
// Whether an entry stands at `path`, a dangling link included; `entry` describes what a link
// points to (an empty entry for a dangling one), `is_link` says that it is one.
bool LookAtHostEntry(const std::filesystem::path& path, HostEntry& entry, bool& is_link);
// The path with every link followed, made absolute; nullopt when it cannot be followed.
std::optional<std::filesystem::path> RealHostPath(const std::filesystem::path& path);
// Whether the real path `inner` is the real path `outer` or lies below it.
bool IsSameOrBelow(const std::filesystem::path& inner, const std::filesystem::path& outer);

// The DOS attributes of an entry: read-only and directory from the entry, hidden, system and
// archive where the host keeps them.
uint8_t HostAttributes(const std::filesystem::path& path, const HostEntry& entry);
// Sets the DOS attributes (the directory bit is the entry's own); the bits the host cannot
// keep are dropped. A DOS error code, 0 on success.
int SetHostAttributes(const std::filesystem::path& path, const HostEntry& entry, uint8_t attributes);
// Clears the read-only state of a file and nothing else; a DOS error code, 0 on success.
int MakeHostFileWritable(const std::filesystem::path& path, const HostEntry& entry);

// An open host file.
using HostHandle = intptr_t;
inline constexpr HostHandle kNoHostHandle = -1;

enum class HostAccess {
  kRead,
  kReadNoLink,  // reading, never through a link (error 5 for one)
  kReadWrite,   // never through a link
};
enum class HostCreation { kTruncate, kNewOnly };

// Opens an existing regular file. One opened for writing is never reached through a link.
// Anything but a regular file (a FIFO, a device) is error 2, and is never opened in a way
// that waits.
HostHandle OpenHostFile(const std::filesystem::path& path, HostAccess access, int& error);
// Opens a file for appending, created when missing (a log that grows line by line).
HostHandle OpenHostAppend(const std::filesystem::path& path, int& error);
// Creates a file (truncating one that exists, or only a new one: error 80 when the name is
// taken), opened read/write, never through a link.
HostHandle CreateHostFile(const std::filesystem::path& path, HostCreation creation, int& error);
// Gives an open file the POSIX permission bits `permissions` (0600: only its owner may read
// it); Windows keeps the access rules the file took from its folder. A DOS error code.
int SetHostFilePermissions(HostHandle handle, uint32_t permissions);
int32_t ReadHostFile(HostHandle handle, void* buffer, int32_t count, int& error);
// Writes all of `count` unless the host fails; returns what was written.
int32_t WriteHostFile(HostHandle handle, const void* buffer, int32_t count, int& error);
// Moves to `position` from the start (`relative` false) or from where the file stands; the
// new position, -1 on an error.
int64_t SeekHostFile(HostHandle handle, int64_t position, bool relative, int& error);
int64_t HostFileSize(HostHandle handle, int& error);
bool CloseHostFile(HostHandle handle, int& error);
// The modification time; the access time is left as it is.
bool SetHostFileTime(HostHandle handle, std::time_t modified, int& error);
std::optional<std::time_t> HostFileTime(HostHandle handle, int& error);

// Removes a file, or a link itself.
int RemoveHostFile(const std::filesystem::path& path);
int RenameHostEntry(const std::filesystem::path& from, const std::filesystem::path& to);
int MakeHostFolder(const std::filesystem::path& path);
int RemoveHostFolder(const std::filesystem::path& path);
// Calls `take` with the UTF-8 name of every entry of the folder but "." and "..".
int ReadHostFolder(const std::filesystem::path& path, const std::function<void(std::string_view)>& take);

// Makes a write past the host's file-size limit fail as an error (a disk write error naming
// the file) where the host would otherwise end the process silently, the terminal left as the
// screen had it.
void IgnoreFileSizeSignal();

// Bytes free for the user on the file system that holds `path`; -1 with `error` set.
int64_t HostFreeBytes(const std::filesystem::path& path, int& error);

}  // namespace korvant
