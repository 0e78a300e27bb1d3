#include "pack/manifest/file_tree.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "pack/manifest/dos_names.h"
#include "pack/manifest/host_file.h"
#include "dos/dos_services.h"
#include "dos/dos_time.h"
#include "text/cp852.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSubdirCapacity = 67;
// A file record counts its length in a signed 32-bit number.
constexpr std::size_t kLargestFile = INT32_MAX;

class TreeReader {
 public:
  TreeReader(const fs::path& root, std::vector<StreamCommand>& stream, std::string& error)
      : root_(root), stream_(stream), error_(error) {
    DriveMap drives;
    drives.Map('S', root);
    dos_ = std::make_unique<DosServices>(drives);
  }

  // The files first, so that the stream leaves a subdirectory only to enter the next one.
  bool Directory(const fs::path& host_dir, const std::string& dos_dir, const std::string& relative,
                 std::vector<std::pair<std::string, std::size_t>>& files) {
    std::vector<fs::directory_entry> entries;
    std::error_code list_error;
    for (const fs::directory_entry& entry : fs::directory_iterator(host_dir, list_error)) entries.push_back(entry);
    if (list_error) return Fail(host_dir, "cannot be listed: " + list_error.message());
    std::sort(entries.begin(), entries.end());
    std::vector<fs::directory_entry> subdirs;
    for (const fs::directory_entry& entry : entries) {
      std::string host_name = entry.path().filename().string();
      auto dos_name = Utf8ToCp852(host_name);
      if (!dos_name || !IsDosFileName(*dos_name)) return Fail(entry.path(), "is no DOS name (8 + 3 characters)");
      std::string path = relative.empty() ? host_name : relative + "/" + host_name;
      if (entry.is_directory()) {
        subdirs.push_back(entry);
      } else {
        if (!AddFile(entry.path(), dos_dir.empty() ? *dos_name : dos_dir + "\\" + *dos_name, *dos_name)) return false;
        files.emplace_back(path, stream_.size() - 1);
      }
    }
    for (const fs::directory_entry& entry : subdirs) {
      std::string host_name = entry.path().filename().string();
      std::string dos_name = *Utf8ToCp852(host_name);
      std::string dos_path = dos_dir.empty() ? dos_name : dos_dir + "\\" + dos_name;
      if (dos_path.size() > kSubdirCapacity) return Fail(entry.path(), "lies deeper than 67 characters of directory names");
      stream_.push_back(EnterSubdir{dos_name});
      if (!Directory(entry.path(), dos_path, relative.empty() ? host_name : relative + "/" + host_name, files)) return false;
      stream_.push_back(LeaveSubdir{});
    }
    return true;
  }

 private:
  bool AddFile(const fs::path& host, const std::string& dos_path, const std::string& dos_name) {
    std::optional<std::size_t> length = RegularFileSize(host, kLargestFile, error_);
    if (!length) return false;
    // Read later, while it is compressed; whether it can be read at all is told now.
    if (!std::ifstream(host, std::ios::binary).is_open()) return Fail(host, "cannot be read");
    std::error_code time_error;
    auto modified = fs::last_write_time(host, time_error);
    if (time_error) return Fail(host, "has no readable time stamp");
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(modified).time_since_epoch());
    uint8_t attributes = dos_->GetAttributes("S:\\" + dos_path).value_or(0);
    stream_.push_back(PackedFile{dos_name, static_cast<uint8_t>(attributes & ~kAttrDirectory),
                                 PackDosDateTime(static_cast<std::time_t>(seconds.count())), "",
                                 std::nullopt, host, static_cast<int64_t>(*length)});
    return true;
  }

  bool Fail(const fs::path& path, const std::string& message) {
    error_ = path.string() + " " + message;
    return false;
  }

  fs::path root_;
  std::vector<StreamCommand>& stream_;
  std::string& error_;
  std::unique_ptr<DosServices> dos_;
};

}  // namespace

bool ReadFileTree(const fs::path& root, std::vector<StreamCommand>& stream, std::vector<TreeFile>& files,
                  std::string& error) {
  if (!fs::is_directory(root)) {
    error = root.string() + " is no directory";
    return false;
  }
  std::vector<std::pair<std::string, std::size_t>> found;
  TreeReader reader(root, stream, error);
  if (!reader.Directory(root, "", "", found)) return false;
  // Pointers into the stream only once it has stopped growing.
  for (const auto& [path, index] : found) files.push_back({path, &std::get<PackedFile>(stream[index])});
  return true;
}

}  // namespace korvant
