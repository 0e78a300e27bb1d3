/*
 * Unpacks a package into a host directory by mapping that directory as drive C: of its own DOS
 * services and walking the package with decoding. Extractor, as the walk's visitor, makes each
 * block's directory, creates each file and hands the walk FileSink to receive the decoded bytes.
 * FileEnd then applies a patch, the time stamp and attributes. The calls come in the order
 * FileStart, the writes, then FileEnd. Refused or failed items are reported and counted, and any
 * of them, or a walk problem, gives exit code 1.
 */
#include "pack/pack_extract.h"

#include "pack/display_text.h"
#include "pack/package_walk.h"
#include "platform/fatal_error.h"
#include "startup/installer.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The output directory is drive C: of its own DOS services, so that names are looked up
// and made as the installer makes them (letter case, attributes, no way above the root).
constexpr char kOutputRoot[] = "C:\\";

// Writes decoded bytes into the open output file; a failed write ends the extraction, as
// it ends the installer.
class FileSink : public ItemSink {
 public:
  void Open(DosFile file, std::string path) {
    file_ = std::move(file);
    path_ = std::move(path);
  }
  bool is_open() const { return file_.is_open(); }
  DosFile& file() { return file_; }
  const std::string& path() const { return path_; }

  void Write(const uint8_t* data, std::size_t count) override {
    // A short write ends the extraction through WriteError, which never returns.
    if (file_.Write(data, static_cast<int32_t>(count)) != static_cast<int32_t>(count)) WriteError();
  }
  [[noreturn]] void WriteError() { ThrowFatal(kRtDiskWrite, "disk write error", path_); }

 private:
  DosFile file_;
  std::string path_;
};

class Extractor : public PackageVisitor {
 public:
  Extractor(DosServices& dos, std::ostream& err) : dos_(dos), err_(err) {}

  void Block(int number, const PackagePlace& place, const Installer& installer) override {
    block_dir_ = installer.block.block_name.str();
    block_label_ = "block " + std::to_string(number) + " (" + DisplayText(block_dir_) + ")";
    // A refused block stays refused for all its subdirectories and files until the next Block call
    // clears the flag.
    block_refused_ = LeavesTargetDir(block_dir_);
    if (block_refused_) {
      Report(place, "its name leads out of the output directory; none of its files is written");
      return;
    }
    MakeDirs(block_dir_);
  }

  void EnterSubdir(const std::string&, const std::string& subdir, const PackagePlace& place) override {
    if (block_refused_) return;
    if (LeavesTargetDir(subdir)) {
      Report(place, "subdirectory \"" + DisplayText(subdir) + "\" leads out of the block's directory");
      return;
    }
    MakeDirs(block_dir_ + "\\" + subdir);
  }

  ItemSink* FileStart(const WalkedFile& file) override {
    if (block_refused_) return nullptr;
    if (LeavesTargetDir(file.relative_name)) {
      Report(file.place, "file \"" + DisplayText(file.relative_name) + "\" leads out of the block's directory");
      return nullptr;
    }
    std::string path = kOutputRoot + block_dir_ + "\\" + file.relative_name;
    // An existing read-only file is overwritten, as the installer overwrites it.
    if (std::optional<uint8_t> attributes = dos_.GetAttributes(path); attributes && (*attributes & kAttrReadOnly)) {
      dos_.SetAttributes(path, *attributes & ~kAttrReadOnly);
    }
    DosFile created = dos_.Create(path);
    if (!created.is_open()) {
      Report(file.place, "cannot create " + HostName(path) + " (DOS error " + std::to_string(dos_.LastError()) + ")");
      return nullptr;
    }
    sink_.Open(std::move(created), path);
    return &sink_;
  }

  void FileEnd(const WalkedFile& file, const PatchRecord* patch) override {
    // The sink is closed when FileStart refused the file or could not create it, so there is
    // nothing to finish.
    if (!sink_.is_open()) return;
    DosFile& out = sink_.file();
    if (patch != nullptr) {
      // The patch overwrites bytes already written from its offset on; a failed seek counts as a
      // write error.
      if (!out.Seek(patch->offset)) sink_.WriteError();
      sink_.Write(reinterpret_cast<const uint8_t*>(patch->bytes.data()), patch->bytes.size());
    }
    // As in the installer: the time stamp, then closing, then the attributes; only a
    // failed close is an error.
    out.SetDateTime(file.record.date_time);
    if (!out.Close()) sink_.WriteError();
    dos_.SetAttributes(sink_.path(), file.record.attributes);
    // Resets the sink so that the next FileEnd sees it closed unless FileStart opens a new file.
    sink_.Open(DosFile(), std::string());
    ++written_;
  }

  int written() const { return written_; }
  int problems() const { return problems_; }

 private:
  void MakeDirs(const std::string& relative) {
    std::string path = kOutputRoot;
    std::size_t start = 0;
    // Splits on either separator and makes each prefix in turn, skipping empty parts from doubled
    // separators. For example, "PROG\SUB" makes C:\PROG, then C:\PROG\SUB.
    while (start <= relative.size()) {
      std::size_t end = relative.find_first_of("\\/", start);
      if (end == std::string::npos) end = relative.size();
      if (end > start) {
        path += relative.substr(start, end - start);
        dos_.MakeDir(path);  // an existing directory is fine; a failure shows when a file is made
        path += "\\";
      }
      start = end + 1;
    }
  }

  std::string HostName(const std::string& dos_path) {
    std::optional<fs::path> host = dos_.HostPath(dos_path);
    return host ? host->string() : DisplayText(dos_path);
  }

  void Report(const PackagePlace& place, const std::string& what) {
    ++problems_;
    err_ << place.ToString() << ": " << block_label_ << ": " << what << "\n";
  }

  DosServices& dos_;
  std::ostream& err_;
  FileSink sink_;
  std::string block_dir_;
  std::string block_label_;
  bool block_refused_ = false;
  int written_ = 0;
  int problems_ = 0;
};

}  // namespace

int ExtractPackage(const fs::path& package, const fs::path& directory, std::ostream& out, std::ostream& err) {
  std::error_code error;
  // A failed creation is not reported here; the directory check below decides.
  fs::create_directories(directory, error);
  fs::path root = fs::absolute(directory, error);
  if (!fs::is_directory(root, error)) {
    err << directory.string() << ": not a directory that can be made\n";
    return 1;
  }
  DriveMap drives;
  drives.Map('C', root);
  DosServices dos(drives);
  Extractor extractor(dos, err);
  WalkSummary summary;
  std::optional<WalkProblem> problem = WalkPackage(package, ItemHandling::kDecode, extractor, summary);
  if (problem) err << problem->ToString() << "\n";
  out << extractor.written() << " files written into " << root.string() << "\n";
  // The count of written files is printed even when the walk stopped early or problems were
  // reported.
  return problem || extractor.problems() > 0 ? 1 : 0;
}

}  // namespace korvant
