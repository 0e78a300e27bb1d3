/*
 * Appends one JSON line per install event to a host file that is opened for appending, so the
 * lines of earlier runs stay. PathRecord builds the type, DOS path and host path that most records
 * share, AddContent reads the file back through the DOS services for its size, SHA-256, time stamp
 * and attributes, and Write sends each record in a single write. FileComing, called before a file
 * is written, notes whether a file already stood at that path, and FileWritten uses and drops that
 * note for "replaced". End writes at most once and never throws.
 */
#include "install_log/install_log.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "dos/fatal_error.h"
#include "dos/host_clock.h"
#include "install_log/json_names.h"
#include "integrity/sha256.h"
#include "text/strings.h"

namespace korvant {
namespace {

const char* KindName(WrittenFile kind) {
  switch (kind) {
    case WrittenFile::kPackage:
      return "package";
    case WrittenFile::kAdditional:
      return "additional";
    case WrittenFile::kGenerated:
      return "generated";
    case WrittenFile::kList:
      return "list";
  }
  // Reached only for a value outside the four enumerators, which is then logged as "package".
  return "package";
}

// 65536 bytes are read and hashed per call in AddContent.
constexpr int32_t kHashPiece = 1 << 16;

}  // namespace

std::string UtcTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  // UtcTimeAt fills `utc` with the broken-down UTC form of `now`, which strftime then formats.
  UtcTimeAt(now, utc);
  char text[32];
  // The 20 characters of the result plus its terminator fit in the 32-byte buffer.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string DosTimeText(uint32_t packed) {
  // High half is the date (year-1980 in bits 9-15, month 5-8, day 0-4), low half the time (hour
  // 11-15, minute 5-10, seconds/2 0-4); 0x58A16000 gives date 0x58A1 (44, 5, 1) and time 0x6000
  // (12, 0, 0), so "2024-05-01T12:00:00".
  unsigned date = packed >> 16;
  unsigned time = packed & 0xFFFF;
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", 1980 + (date >> 9), (date >> 5) & 0x0F,
                date & 0x1F, time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2);
  return text;
}

std::unique_ptr<InstallLog> InstallLog::Open(const std::string& file, DosServices& dos,
                                             std::vector<std::string> arguments, std::string& error) {
  int dos_error = 0;
  // Opened for appending, so a log can hold several runs, each beginning with its own start
  // record.
  HostHandle handle = OpenHostAppend(HostPathFromUtf8(file), dos_error);
  if (handle == kNoHostHandle) {
    error = "cannot open the log " + file + " (DOS error " + std::to_string(dos_error) + ")";
    return nullptr;
  }
  // The constructor is private, so every InstallLog comes from here and holds a handle that was
  // opened.
  return std::unique_ptr<InstallLog>(new InstallLog(handle, dos, std::move(arguments)));
}

InstallLog::~InstallLog() {
  int ignored = 0;
  // A close failure is ignored because a destructor has no way to report it.
  CloseHostFile(handle_, ignored);
}

void InstallLog::Write(const nlohmann::json& record) {
  std::string line = record.dump() + "\n";
  // One write of the whole line: a run killed now leaves either the line or nothing of it.
  int error = 0;
  auto length = static_cast<int32_t>(line.size());
  // A short or failed write ends the run through ThrowFatal instead of leaving a partial record
  // unnoticed.
  if (WriteHostFile(handle_, line.data(), length, error) != length) {
    ThrowFatal(kRtDiskWrite, "cannot write the install log", "");
  }
}

nlohmann::json InstallLog::PathRecord(const char* type, const std::string& path) {
  nlohmann::json record;
  record["type"] = type;
  record["path"] = DosText(path);
  // The host key is added only when the DOS path maps to a host path; file, directory and config
  // records without it are refused when the log is read back.
  if (std::optional<std::filesystem::path> host = dos_.HostPath(path)) AddHostPath(record, *host);
  return record;
}

void InstallLog::AddContent(nlohmann::json& record, const std::string& path) {
  DosFile file = dos_.Open(path, OpenMode::kReadOnly);
  if (!file.is_open()) {
    // A file that cannot be opened gets "missing" and no size or hash, which the reader accepts,
    // leaving the size empty.
    record["missing"] = true;
    return;
  }
  // One buffer for the whole run: a fresh one per file would be zeroed for every small file.
  if (piece_.empty()) piece_.resize(kHashPiece);
  int64_t size = 0;
  // Reads until Read returns zero or less; `size` sums exactly the bytes that went into the hash.
  for (int32_t count; (count = file.Read(piece_.data(), kHashPiece)) > 0;) {
    hasher_.Update({piece_.data(), static_cast<std::size_t>(count)});
    size += count;
  }
  record["size"] = size;
  record["sha256"] = HexText(hasher_.Finish());
  // Time and attributes are added only when the DOS services can supply them.
  if (std::optional<uint32_t> stamp = file.GetDateTime()) record["time"] = DosTimeText(*stamp);
  if (std::optional<uint8_t> attributes = dos_.GetAttributes(path)) record["attributes"] = *attributes;
}

void InstallLog::Start(const std::string& version, const std::vector<std::string>& package_volumes) {
  nlohmann::json record;
  record["type"] = "start";
  record["version"] = version;
  record["time"] = UtcTimeText();
  nlohmann::json arguments = nlohmann::json::array();
  for (const std::string& argument : arguments_) {
    // An argument that is not valid UTF-8 is taken as code page 852 and converted, so the JSON
    // string is always well-formed.
    arguments.push_back(IsUtf8(argument) ? nlohmann::json(argument) : DosText(argument));
  }
  record["arguments"] = arguments;
  nlohmann::json volumes = nlohmann::json::array();
  for (const std::string& volume : package_volumes) volumes.push_back(PathRecord("volume", volume));
  // Volumes are path fields inside the start record, not records of their own, so their "type" is
  // dropped.
  for (nlohmann::json& volume : volumes) volume.erase("type");
  record["package"] = volumes;
  nlohmann::json drives = nlohmann::json::object();
  // Every letter with a host root is listed; the reader needs each one's absolute host directory
  // and checks every later path against them.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (std::optional<std::filesystem::path> root = dos_.drives().Root(letter)) {
      nlohmann::json drive;
      AddHostPath(drive, *root);
      drives[std::string(1, letter)] = drive;
    }
  }
  record["drives"] = drives;
  Write(record);
}

void InstallLog::MessageShown(uint16_t number, const std::string& title, const std::string& text,
                              const std::string& answer) {
  nlohmann::json record;
  record["type"] = "message";
  // Number 0 means unknown and leaves the field out.
  if (number != 0) record["number"] = number;
  record["title"] = DosText(title);
  record["text"] = DosText(text);
  record["answer"] = answer;
  Write(record);
}

void InstallLog::End(const std::string& status, int exit_code) {
  // Later calls, such as a second attempt on the way out, write nothing.
  if (ended_) return;
  ended_ = true;
  try {
    Write({{"type", "end"}, {"time", UtcTimeText()}, {"status", status}, {"exit_code", exit_code}});
  } catch (const FatalError&) {
    std::fputs("korvant: cannot write the end of the install log\n", stderr);
  }
}

void InstallLog::FileComing(const std::string& path) {
  // The key is upper-cased so that DOS paths differing only in case share one entry; the value is
  // true when attributes can be read, that is, something stands there.
  existed_[UpperCase(path)] = dos_.GetAttributes(path).has_value();
}

void InstallLog::FileWritten(const std::string& path, WrittenFile kind) {
  nlohmann::json record = PathRecord("file", path);
  record["kind"] = KindName(kind);
  auto coming = existed_.find(UpperCase(path));
  // False when FileComing was not called for this path.
  record["replaced"] = coming != existed_.end() && coming->second;
  // Dropped so that a later write to the same path needs its own FileComing.
  if (coming != existed_.end()) existed_.erase(coming);
  // Read after the write, so the hash is of the content the installation left.
  AddContent(record, path);
  Write(record);
}

void InstallLog::DirectoryMade(const std::string& path) { Write(PathRecord("directory", path)); }

void InstallLog::ConfigChanged(const ConfigChange& change) {
  nlohmann::json record = PathRecord("config", change.path);
  if (change.backup.empty()) {
    // Null stands for no earlier copy kept.
    record["backup"] = nullptr;
  } else {
    record["backup"] = DosText(change.backup);
    if (std::optional<std::filesystem::path> host = dos_.HostPath(change.backup)) {
      AddHostPath(record, *host, "backup_host");
    }
  }
  // An empty line_before, meaning no line was replaced, is logged as null.
  record["line_before"] = change.line_before.empty() ? nlohmann::json(nullptr) : DosText(change.line_before);
  record["line_after"] = DosText(change.line_after);
  // Size and hash are of the configuration file after the change.
  AddContent(record, change.path);
  Write(record);
}

void InstallLog::ProgramRun(const ProgramOutcome& program) {
  Write({{"type", "program"},
         {"program", DosText(program.program)},
         {"parameters", DosText(program.parameters)},
         {"error", program.error},
         {"exit_status", program.exit_status}});
}

void InstallLog::BlockDone(const BlockOutcome& block) {
  nlohmann::json record;
  record["type"] = "block";
  record["name"] = DosText(block.name);
  record["dir"] = DosText(block.target_dir);
  record["installed"] = block.installed;
  // A reason is kept only for a block that was not installed.
  if (!block.installed) record["why"] = block.why;
  Write(record);
}

}  // namespace korvant
