#include "install_log/uninstall.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "dos/host_files.h"
#include "integrity/sha256.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

constexpr int kExitLeft = 1;
constexpr int kExitUnreadable = 2;
constexpr int kExitLogRefused = 65;  // sysexits' EX_DATAERR

// Moves `from` to `to`, replacing what is there.
bool RenamedOver(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

// The size and SHA-256 of the regular file at `path`, read without following a link;
// nullopt when it is not there or is no regular file.
std::optional<std::pair<int64_t, std::string>> ContentOf(const fs::path& path) {
  int error = 0;
  HostHandle handle = OpenHostFile(path, HostAccess::kReadNoLink, error);
  if (handle == kNoHostHandle) return std::nullopt;
  Sha256Hasher hasher;
  std::vector<uint8_t> piece(1 << 16);
  int64_t size = 0;
  for (int32_t n; (n = ReadHostFile(handle, piece.data(), static_cast<int32_t>(piece.size()), error)) > 0;) {
    hasher.Update({piece.data(), static_cast<std::size_t>(n)});
    size += n;
  }
  CloseHostFile(handle, error);
  return std::make_pair(size, HexText(hasher.Finish()));
}

bool AsLeft(const fs::path& path, const LoggedChange& change) {
  if (!change.size) return false;
  std::optional<std::pair<int64_t, std::string>> now = ContentOf(path);
  return now && now->first == *change.size && now->second == change.sha256;
}

// Whether the folder the path lies in is, links followed, where the log says below its
// drive: a link put in the place of a folder since the installation must not lead the
// uninstall elsewhere. (The drive's own directory may be reached through links.)
bool FolderIsWhereLogged(const LoggedChange& change, const fs::path& path) {
  std::error_code ec;
  fs::path folder = path.parent_path();
  fs::path real = fs::canonical(folder, ec);
  if (ec) return false;
  fs::path real_drive = fs::canonical(change.drive, ec);
  if (ec) return false;
  fs::path below = folder.lexically_relative(change.drive);
  return real == (below == "." ? real_drive : real_drive / below);
}

class Undo {
 public:
  Undo(bool dry_run, UninstallResult& result) : dry_run_(dry_run), result_(result) {}

  // `first_replaced`: a file stood there before the first installation that wrote it.
  void File(const LoggedChange& last, bool first_replaced) {
    const fs::path& path = last.host;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return Say("already gone: " + last.shown);
    if (first_replaced) {
      return Left("cannot undo " + last.shown + ": it replaced an earlier file, whose content was not kept");
    }
    if (!FolderIsWhereLogged(last, path)) return Left("kept " + last.shown + ": its folder has moved");
    if (!AsLeft(path, last)) return Left("kept " + last.shown + ": changed since the installation");
    if (!dry_run_ && RemoveHostFile(path) != 0) return Left("cannot delete " + last.shown);
    Gone(path, (dry_run_ ? "would delete " : "deleted ") + last.shown);
  }

  void Directory(const LoggedChange& change) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(change.host, ec);
    if (!fs::exists(status)) return;
    if (!fs::is_directory(status)) return Left("kept " + change.shown + ": no longer a directory");
    if (!FolderIsWhereLogged(change, change.host)) return Left("kept " + change.shown + ": its folder has moved");
    bool empty = fs::is_empty(change.host, ec) || WillBeEmpty(change.host);
    if (ec || !empty) return Left("kept " + change.shown + ": not empty");
    if (!dry_run_ && RemoveHostFolder(change.host) != 0) return Left("kept " + change.shown + ": not empty");
    Gone(change.host, (dry_run_ ? "would remove " : "removed ") + change.shown);
  }

  void Config(const LoggedChange& change) {
    if (!AsLeft(change.host, change) || !FolderIsWhereLogged(change, change.host)) {
      return Left("kept " + change.shown + ": changed since the installation");
    }
    if (!change.backup) {
      if (!dry_run_ && RemoveHostFile(change.host) != 0) return Left("cannot delete " + change.shown);
      return Say((dry_run_ ? "would delete " : "deleted ") + change.shown + " (the installation made it)");
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(*change.backup, ec))) {
      return Left("cannot restore " + change.shown + ": its backup " + change.backup->string() + " is gone");
    }
    if (!dry_run_ && !RenamedOver(*change.backup, change.host)) {
      return Left("cannot restore " + change.shown + " from " + change.backup->string());
    }
    Say((dry_run_ ? "would restore " : "restored ") + change.shown + " from " + change.backup->string());
  }

  void Program(const LoggedChange& change) { Left("cannot undo what the program " + change.shown + " did"); }

 private:
  // In a dry run nothing goes, so a folder counts as empty when everything in it would go.
  bool WillBeEmpty(const fs::path& dir) {
    if (!dry_run_) return false;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
      if (!going_.count(entry.path())) return false;
    }
    return !ec;
  }
  void Say(const std::string& line) { result_.lines.push_back(line); }
  // The path is gone, or in a dry run would be.
  void Gone(const fs::path& path, const std::string& line) {
    going_.insert(path);
    Say(line);
  }
  void Left(const std::string& line) {
    result_.lines.push_back(line);
    result_.everything_undone = false;
  }

  bool dry_run_;
  UninstallResult& result_;
  std::set<fs::path> going_;
};

}  // namespace

UninstallResult Uninstall(const std::vector<LoggedChange>& changes, bool dry_run) {
  UninstallResult result;
  Undo undo(dry_run, result);
  // A path written more than once counts once: as the last write left it, and as replacing
  // a file only when one stood there before the first.
  std::map<fs::path, bool> first_replaced;
  std::map<fs::path, std::size_t> last_write;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].kind != LoggedChange::kFile) continue;
    first_replaced.emplace(changes[i].host, changes[i].replaced);
    last_write[changes[i].host] = i;
  }
  std::set<fs::path> undone;
  for (std::size_t i = changes.size(); i-- > 0;) {
    const LoggedChange& change = changes[i];
    switch (change.kind) {
      case LoggedChange::kFile:
        if (last_write[change.host] == i) undo.File(change, first_replaced[change.host]);
        break;
      case LoggedChange::kDirectory:
        if (undone.insert(change.host).second) undo.Directory(change);
        break;
      case LoggedChange::kConfig:
        undo.Config(change);
        break;
      case LoggedChange::kProgram:
        undo.Program(change);
        break;
    }
  }
  return result;
}

int RunUninstall(const std::string& log_file, bool dry_run) {
  std::ifstream in(log_file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "korvant: cannot read the install log %s\n", log_file.c_str());
    return kExitUnreadable;
  }
  std::string error;
  std::optional<std::vector<LoggedChange>> changes = ReadInstallLog(in, error);
  if (!changes) {
    std::fprintf(stderr, "korvant: %s: %s; nothing was undone\n", log_file.c_str(), error.c_str());
    return kExitLogRefused;
  }
  UninstallResult result = Uninstall(*changes, dry_run);
  for (const std::string& line : result.lines) std::printf("%s\n", line.c_str());
  return result.everything_undone ? 0 : kExitLeft;
}

}  // namespace korvant
