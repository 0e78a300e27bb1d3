#pragma once
// DOS services on the host: the only place where the installer touches the host file
// system. Every path is a DOS path (code page 852, backslashes, optional drive letter); it
// becomes a host path at the moment of each operation. Every call leaves its DOS error code
// in LastError() (0 after success).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dos/dos_error.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/drive_map.h"
#include "dos/folder_names.h"
#include "dos/host_files.h"

namespace korvant {

enum DosAttribute : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeLabel = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

enum class OpenMode { kReadOnly = 0, kReadWrite = 2 };

// One entry found by FindFirst/FindNext.
struct FoundFile {
  std::string name;  // code page 852
  uint8_t attributes = 0;
  uint32_t date_time = 0;  // DOS packed
  int64_t size = 0;
};

struct FindState {
  std::vector<FoundFile> entries;
  std::size_t next = 0;
};

// The DOS attributes of a host file found by its host name (its write permission and the
// bits kept beside it), for tools that read a host tree; nullopt when it cannot be looked at.
std::optional<uint8_t> HostFileAttributes(const std::filesystem::path& host);

class DosServices {
 public:
  explicit DosServices(DriveMap drives, FolderNames::Mode lookup = FolderNames::Mode::kIndexed);
  ~DosServices();

  const DriveMap& drives() const { return drives_; }
  int LastError() const { return last_error_; }

  // The host path a DOS path stands for: existing components are found without regard to
  // letter case; missing ones keep the given name. nullopt for an unmapped drive or a name no
  // host file can carry (LastError 15 or 3).
  std::optional<std::filesystem::path> HostPath(std::string_view dos_path);
  // The DOS path of a host path below a mapped drive (the inverse of HostPath).
  std::optional<std::string> DosPathOf(const std::filesystem::path& host_path) const;
  DosPath Parse(std::string_view dos_path) const;

  // Opens an existing file; one opened for writing is never reached through a symbolic link
  // (error 5).
  DosFile Open(std::string_view path, OpenMode mode);
  // Creates the file or truncates an existing one; opened read/write. A symbolic link in
  // the file's place is replaced by the new file, never followed.
  DosFile Create(std::string_view path);
  // Creates a file that does not exist yet; error 80 when the name is taken (by anything,
  // a link included).
  DosFile CreateNew(std::string_view path);
  // Create, after clearing the read-only bit of an existing file (as unpacking overwrites
  // what an earlier installation left read-only), with one look-up of the path for both.
  DosFile CreateClearingReadOnly(std::string_view path);
  bool Rename(std::string_view from, std::string_view to);
  // Removes a file; a symbolic link is removed itself.
  bool Delete(std::string_view path);

  // Whether the path names a symbolic link (false also when it names nothing).
  bool IsLink(std::string_view path);
  std::optional<uint8_t> GetAttributes(std::string_view path);
  // Error 5 for a symbolic link: its target is never changed.
  bool SetAttributes(std::string_view path, uint8_t attributes);

  // Finds the entries that match the wildcard name of the last component and the mask:
  // hidden, system and directory entries only when the mask asks for them.
  bool FindFirst(std::string_view pattern, uint8_t mask, FindState& state, FoundFile& found);
  bool FindNext(FindState& state, FoundFile& found);

  bool MakeDir(std::string_view path);
  bool RemoveDir(std::string_view path);
  // Changes the current directory of the path's drive (not the current drive).
  bool ChangeDir(std::string_view path);
  bool SelectDrive(char letter);
  char CurrentDrive() const { return current_drive_; }
  // "C:\DIR" of a drive (the current one for 0); the root is "C:\".
  std::string CurrentDir(char drive = 0) const;
  // The host directory that the current drive's current directory stands for.
  std::optional<std::filesystem::path> CurrentHostDir();

  // Bytes free for the user on the drive, capped at 0x7FFFFFFF; -1 for an unmapped drive.
  int32_t FreeSpace(char drive);

  // An environment value, empty when not set.
  std::string GetEnv(std::string_view name) const;

 private:
  struct Resolved {
    std::filesystem::path host;
    bool exists = false;
    bool parent_exists = false;
    bool is_link = false;  // the entry is a symbolic link, which writers never follow
    HostEntry entry;  // of the entry (of what a link points to), when it exists
  };
  std::optional<Resolved> Resolve(std::string_view dos_path);
  // Resolve the long way, for a path whose folders are not all spelled as on the host.
  Resolved ResolveEachComponent(const std::filesystem::path& root, const DosPath& path);
  // Whether the folder `dir`, links followed, is the drive's host directory `root` or lies
  // below it. Remembered per folder: a folder is followed to its end once.
  bool InsideDrive(const std::filesystem::path& root, const std::filesystem::path& dir);
  // Resolve for a directory that must exist; error 3 otherwise.
  std::optional<Resolved> ResolveExistingDir(std::string_view dos_path);
  enum class Creation { kReplace, kReplaceClearingReadOnly, kNewOnly };
  DosFile CreateResolved(std::string_view path, Creation creation);
  bool Fail(int dos_error);
  // A host failure at `target`: a missing file in a missing folder is a missing path.
  bool FailHost(int dos_error, const Resolved& target);
  static bool IsReadOnlyFile(const Resolved& target);
  static bool IsDirectory(const Resolved& target);
  // The entry of `dir` whose name equals `dos_name` without regard to case, as the host
  // spells it; nullopt when there is none.
  std::optional<std::string> FindEntryIgnoringCase(const std::filesystem::path& dir,
                                                   const HostEntry& dir_entry,
                                                   const std::string& dos_name,
                                                   const std::string& host_name);

  DriveMap drives_;
  char current_drive_ = 'C';
  std::array<std::vector<std::string>, 26> current_dirs_{};
  int last_error_ = 0;
  std::unique_ptr<FolderNames> folder_names_;  // held apart so that DosServices can move
  static constexpr std::size_t kInsideDriveMemory = 4096;
  std::unordered_map<std::filesystem::path::string_type, bool> inside_drive_;  // host folder -> InsideDrive
};

// DOS wildcard match of a file name against a pattern ("*" and "?", name and extension
// matched apart), without regard to letter case.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace korvant
