/*
 * Reads an install log back line by line, turning each file, directory, config and program record
 * into a LoggedChange in log order. LineReader keeps the drive directories of the latest start
 * record and checks every change's host path against them; the first bad line ends the read with
 * its line number in `error`, and no changes are returned.
 */
#include "install_log/log_reader.h"

#include <istream>

#include "dos/host_files.h"
#include "install_log/json_names.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Whether `path` lies within `root` (or is it), compared as written: a log names its
// paths as the installer made them, without "." or "..".
bool Within(const fs::path& path, const fs::path& root) {
  // Relative paths and paths that lexical normalising would change (holding "." or ".." parts) are
  // refused outright.
  if (!path.is_absolute() || path.lexically_normal() != path) return false;
  fs::path relative = path.lexically_relative(root);
  // With root /h/C, /h/C/DOS/A.EXE gives "DOS/A.EXE" (inside) and /h/D/A gives "../D/A" (outside);
  // the root itself gives "." and is accepted.
  return !relative.empty() && *relative.begin() != "..";
}

LoggedChange Change(LoggedChange::Kind kind, fs::path host, std::string shown) {
  LoggedChange change;
  change.kind = kind;
  change.host = std::move(host);
  change.shown = std::move(shown);
  return change;
}

class LineReader {
 public:
  explicit LineReader(std::string& error) : error_(error) {}

  bool Take(const json& record) {
    if (!record.is_object() || !record.contains("type") || !record["type"].is_string()) {
      return Fail("not a record");
    }
    const std::string& type = record["type"].get_ref<const std::string&>();
    if (type == "start") return Start(record);
    // These records carry no change and are accepted without checks.
    if (type == "message" || type == "block" || type == "end") return true;
    // Program records also need a start record; a start with no drives leaves this empty too, so
    // its changes fail here.
    if (drives_.empty()) return Fail("a change before the start record");
    if (type == "file") return File(record);
    if (type == "directory") return Directory(record);
    if (type == "config") return Config(record);
    if (type == "program") return Program(record);
    return Fail("unknown type " + type);
  }

  void NextLine() { ++line_; }
  bool Damaged() { return Fail("not a JSON object"); }
  std::vector<LoggedChange> changes;

 private:
  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  bool Start(const json& record) {
    // Each start record replaces the drives, so changes are checked against the run they belong
    // to.
    drives_.clear();
    if (!record.contains("drives") || !record["drives"].is_object()) return Fail("start without drives");
    for (const auto& [letter, drive] : record["drives"].items()) {
      std::optional<fs::path> root = HostPathOf(drive);
      if (!root || !root->is_absolute()) return Fail("drive " + letter + " without its directory");
      // Stored normalised so that Within compares like with like.
      drives_.push_back(root->lexically_normal());
    }
    return true;
  }

  // The record's host path, which must lie within a recorded drive; `drive` is that drive's.
  std::optional<fs::path> HostInDrives(const json& record, fs::path& drive, const char* key = "host") {
    std::optional<fs::path> host = HostPathOf(record, key);
    if (!host) {
      Fail(std::string("no ") + key);
      return std::nullopt;
    }
    for (const fs::path& root : drives_) {
      // The first recorded drive that contains the path is taken as its drive.
      if (!Within(*host, root)) continue;
      drive = root;
      return host;
    }
    Fail(Utf8Of(*host) + " lies outside the drives of the log");
    return std::nullopt;
  }

  static std::string Shown(const json& record, const fs::path& host) {
    // Without a DOS path, the change is shown by its host path.
    return record.contains("path") && record["path"].is_string() ? record["path"].get<std::string>()
                                                                  : Utf8Of(host);
  }

  // Size and hash as the installation left the file; both absent when it could not read it.
  bool Content(const json& record, LoggedChange& change) {
    // A file that the installer could not read back keeps an empty size and hash.
    if (record.value("missing", false)) return true;
    if (!record.contains("size") || !record["size"].is_number_integer() || !record.contains("sha256") ||
        !record["sha256"].is_string() || record["sha256"].get_ref<const std::string&>().size() != 64) {
      return Fail("a file without its size and SHA-256");
    }
    change.size = record["size"].get<int64_t>();
    change.sha256 = record["sha256"].get<std::string>();
    return true;
  }

  bool File(const json& record) {
    fs::path drive;
    std::optional<fs::path> host = HostInDrives(record, drive);
    if (!host) return false;
    LoggedChange change = Change(LoggedChange::kFile, *host, Shown(record, *host));
    change.drive = drive;
    // Required because the uninstall treats a replaced file differently from a new one.
    if (!record.contains("replaced") || !record["replaced"].is_boolean()) return Fail("a file without replaced");
    change.replaced = record["replaced"].get<bool>();
    if (!Content(record, change)) return false;
    changes.push_back(std::move(change));
    return true;
  }

  bool Directory(const json& record) {
    fs::path drive;
    std::optional<fs::path> host = HostInDrives(record, drive);
    if (!host) return false;
    changes.push_back(Change(LoggedChange::kDirectory, *host, Shown(record, *host)));
    changes.back().drive = drive;
    return true;
  }

  bool Config(const json& record) {
    fs::path drive;
    std::optional<fs::path> host = HostInDrives(record, drive);
    if (!host) return false;
    LoggedChange change = Change(LoggedChange::kConfig, *host, Shown(record, *host));
    change.drive = drive;
    if (!Content(record, change)) return false;
    if (record.contains("backup") && !record["backup"].is_null()) {
      fs::path backup_drive;
      // The backup must lie within a drive as well; which drive it is is not kept.
      change.backup = HostInDrives(record, backup_drive, "backup_host");
      if (!change.backup) return false;
    }
    changes.push_back(std::move(change));
    return true;
  }

  bool Program(const json& record) {
    if (!record.contains("program") || !record["program"].is_string()) return Fail("a program without its name");
    std::string program = record["program"].get<std::string>();
    // The program's name stands as both host and shown; it is not checked against the drives.
    changes.push_back(Change(LoggedChange::kProgram, program, program));
    return true;
  }

  std::string& error_;
  std::size_t line_ = 0;
  std::vector<fs::path> drives_;
};

}  // namespace

std::optional<std::vector<LoggedChange>> ReadInstallLog(std::istream& in, std::string& error) {
  LineReader reader(error);
  bool any = false;
  for (std::string line; std::getline(in, line);) {
    reader.NextLine();
    json record = json::parse(line, nullptr, /*allow_exceptions=*/false);
    // A blank line also fails to parse and refuses the log.
    if (record.is_discarded()) {
      reader.Damaged();
      return std::nullopt;
    }
    if (!reader.Take(record)) return std::nullopt;
    any = true;
  }
  // A file with no lines is refused, while one whose lines hold no changes gives an empty list.
  if (!any) {
    error = "the log is empty";
    return std::nullopt;
  }
  return std::move(reader.changes);
}

}  // namespace korvant
