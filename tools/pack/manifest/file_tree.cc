/*
 * Turns a host directory tree into a flat list of stream commands. Each file becomes a PackedFile,
 * and each subdirectory becomes an EnterSubdir and a LeaveSubdir around its contents. TreeReader
 * checks each name against DOS rules, or takes a rename from the options, and also checks for
 * duplicate names, directory depth and files that cannot be read. It stops at the first problem,
 * writing a message into the caller's error string. ReadFileTree then pairs each file's relative
 * host path with a pointer to its command, and lists the directories in the order they were
 * entered.
 */
#include "pack/manifest/file_tree.h"
#include "dos/host_files.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>

#include "pack/manifest/dos_names.h"
#include "pack/manifest/host_file.h"
#include "dos/dos_services.h"
#include "dos/dos_time.h"
#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The longest backslash-joined path of DOS directory names below the root that a subdirectory may
// have.
constexpr std::size_t kSubdirCapacity = 67;
// A file record counts its length in a signed 32-bit number.
constexpr std::size_t kLargestFile = INT32_MAX;

// Keeps references to the options, the stream being built and the error string, so it must not
// outlive them.
class TreeReader {
 public:
  TreeReader(const TreeOptions& options, std::vector<StreamCommand>& stream, std::string& error)
      : options_(options), stream_(stream), error_(error) {}

  // The files first, so that the stream leaves a subdirectory only to enter the next one.
  bool Directory(const fs::path& host_dir, const std::string& dos_dir, const std::string& relative,
                 std::vector<std::pair<std::string, std::size_t>>& files, std::vector<std::string>& directories) {
    // The entries are sorted by path after listing, so the stream does not depend on the order in
    // which the host lists a directory.
    std::vector<fs::directory_entry> entries;
    std::error_code list_error;
    for (const fs::directory_entry& entry : fs::directory_iterator(host_dir, list_error)) entries.push_back(entry);
    if (list_error) return Fail(host_dir, "cannot be listed: " + list_error.message());
    std::sort(entries.begin(), entries.end());
    std::vector<std::pair<fs::directory_entry, std::string>> subdirs;
    // DOS sees one name where the host sees "a.txt" and "A.TXT".
    std::set<std::string> taken;
    for (const fs::directory_entry& entry : entries) {
      // With subdirectories turned off, directories are skipped and only the files of the root are
      // read.
      if (entry.is_directory() && !options_.subdirectories) continue;
      std::string host_name = Utf8Of(entry.path().filename());
      // Joined with "/" on any host. This path is the key for renames and the path recorded for
      // each file.
      std::string path = relative.empty() ? host_name : relative + "/" + host_name;
      std::optional<std::string> dos_name = DosNameOf(path, host_name);
      if (!dos_name) return Fail(entry.path(), "is no DOS name (8 + 3 characters); give it a dos_name");
      // Duplicates are compared in upper case, and a rename can clash with a name taken from the
      // host as well.
      if (!taken.insert(UpperCase(*dos_name)).second) {
        return Fail(entry.path(), "has the DOS name " + Cp852ToUtf8(*dos_name) + " of another entry of its directory");
      }
      if (entry.is_directory()) {
        subdirs.emplace_back(entry, *dos_name);
      } else {
        if (!AddFile(entry.path(), *dos_name)) return false;
        // The index of the PackedFile just pushed is kept, not a pointer, because later push_backs
        // may move the vector's elements.
        files.emplace_back(path, stream_.size() - 1);
      }
    }
    for (const auto& [entry, dos_name] : subdirs) {
      std::string host_name = Utf8Of(entry.path().filename());
      std::string path = relative.empty() ? host_name : relative + "/" + host_name;
      // For example "DATA\MAPS". It is checked against kSubdirCapacity before anything below it is
      // read.
      std::string dos_path = dos_dir.empty() ? dos_name : dos_dir + "\\" + dos_name;
      if (dos_path.size() > kSubdirCapacity) return Fail(entry.path(), "lies deeper than 67 characters of directory names");
      // Each directory is listed before its contents, so a parent always comes before its
      // children.
      directories.push_back(path);
      stream_.push_back(EnterSubdir{dos_name});
      if (!Directory(entry.path(), dos_path, path, files, directories)) return false;
      stream_.push_back(LeaveSubdir{});
    }
    return true;
  }

 private:
  std::optional<std::string> DosNameOf(const std::string& relative_path, const std::string& host_name) const {
    // A rename is taken as given. It is keyed by the relative path with "/" between the parts.
    auto renamed = options_.renames.find(relative_path);
    if (renamed != options_.renames.end()) return renamed->second;
    std::optional<std::string> name = Utf8ToCp852(host_name);
    if (!name || !IsDosFileName(*name)) return std::nullopt;
    return name;
  }

  bool AddFile(const fs::path& host, const std::string& dos_name) {
    // RegularFileSize writes error_ itself on failure, so AddFile only returns false.
    std::optional<std::size_t> length = RegularFileSize(host, kLargestFile, error_);
    if (!length) return false;
    // Read later, while it is compressed; whether it can be read at all is told now.
    if (!std::ifstream(host, std::ios::binary).is_open()) return Fail(host, "cannot be read");
    std::error_code time_error;
    auto modified = fs::last_write_time(host, time_error);
    if (time_error) return Fail(host, "has no readable time stamp");
    // The file_clock time is converted to system-clock seconds since the epoch, and
    // PackDosDateTime turns those into the DOS stamp.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(modified).time_since_epoch());
    // Host attributes, or 0 when they cannot be read. The directory bit is cleared because this
    // record is a file.
    uint8_t attributes = HostFileAttributes(host).value_or(0);
    stream_.push_back(PackedFile{dos_name, static_cast<uint8_t>(attributes & ~kAttrDirectory),
                                 PackDosDateTime(static_cast<std::time_t>(seconds.count())), "",
                                 std::nullopt, host, static_cast<int64_t>(*length)});
    return true;
  }

  // Puts the host path before the message and returns false, so callers can return its result
  // directly.
  bool Fail(const fs::path& path, const std::string& message) {
    error_ = Utf8Of(path) + " " + message;
    return false;
  }

  const TreeOptions& options_;
  std::vector<StreamCommand>& stream_;
  std::string& error_;
};

}  // namespace

bool ReadFileTree(const fs::path& root, const TreeOptions& options, std::vector<StreamCommand>& stream,
                  FileTree& tree, std::string& error) {
  if (!fs::is_directory(root)) {
    error = Utf8Of(root) + " is no directory";
    return false;
  }
  std::vector<std::pair<std::string, std::size_t>> found;
  TreeReader reader(options, stream, error);
  // The root starts with empty DOS and relative paths, so top-level names carry no prefix. Each
  // recorded index was taken right after AddFile pushed a PackedFile, so std::get below finds that
  // alternative.
  if (!reader.Directory(root, "", "", found, tree.directories)) return false;
  // Pointers into the stream only once it has stopped growing.
  for (const auto& [path, index] : found) tree.files.push_back({path, &std::get<PackedFile>(stream[index])});
  return true;
}

}  // namespace korvant
