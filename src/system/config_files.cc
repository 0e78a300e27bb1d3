#include "system/config_files.h"

#include <algorithm>
#include <optional>

#include "dos/fatal_error.h"
#include "startup/startup_state.h"  // PlatformKind
#include "system/system_change.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr std::size_t kDirCapacity = 67;
constexpr std::size_t kBackupCapacity = 79;
constexpr uint16_t kSystemIniLimit = 225;
constexpr uint16_t kBoxFlags = mbOK | mbHelp;

std::string DirFromComspec(const SystemChange& change) {
  std::string comspec = CutTo(change.dos.GetEnv("COMSPEC"), kDirCapacity);
  std::size_t at = UpperCase(comspec).find("COMMAND.COM");
  return at == std::string::npos ? std::string() : comspec.substr(0, at);
}

// The file could not be written (kCannotCreateConfigFile); shown even with kConfigFileTitle
// switched off.
void ShowCannotChange(const SystemChange& change, const std::string& path) {
  const Messages& messages = change.messages;
  change.prompts->MessageBox(messages.Text(MessageId::kConfigFileTitle),
                             messages.Text(MessageId::kCannotCreateConfigFile, path), kBoxFlags);
}

// Reads the whole file through the scan.
ConfigScan ScanConfigFile(DosFile& file, ConfigKind kind, const std::string& path) {
  ConfigScanner scanner(kind);
  TextLineReader reader(file);
  std::string line;
  while (true) {
    TextLineReader::Result result = reader.ReadLine(line);
    if (result == TextLineReader::kEnd) return scanner.result();
    if (result == TextLineReader::kError) ThrowFatal(kRtDiskRead, "cannot read", path);
    scanner.Line(line);
  }
}

// The changed file, written beside the configuration file under the first of the names
// "$$0" to "$$9" that is free, and moved into place only when complete. A file of that name
// that was there before is never touched: only the file this one created is ever removed.
// A write error removes it and ends the program.
class WorkFile {
 public:
  WorkFile(const SystemChange& change, const ConfigLocation& location)
      : change_(change), location_(location) {}

  // False when no free name is left or the file cannot be created.
  bool Create() {
    for (char digit = '0'; digit <= kLastBackupDigit; ++digit) {
      path_ = location_.SiblingName(digit);
      file_ = change_.dos.CreateNew(path_);
      if (file_.is_open()) return true;
      if (change_.dos.LastError() != kDosFileExists) return false;
    }
    return false;
  }
  void Write(const std::string& bytes) {
    if (file_.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size())) {
      Abandon(kRtDiskWrite, "disk write error", path_);
    }
  }
  void WriteLine(const std::string& line) { Write(line + "\r\n"); }
  void Finish() {
    if (!file_.Close()) Abandon(kRtDiskWrite, "disk write error", path_);
  }
  [[noreturn]] void Abandon(int code, const std::string& what, const std::string& file) {
    file_.Close();
    change_.dos.Delete(path_);
    ThrowFatal(code, what, file);
  }
  // Removes a finished file that is not wanted after all.
  void Discard() { change_.dos.Delete(path_); }
  const std::string& path() const { return path_; }

 private:
  const SystemChange& change_;
  const ConfigLocation& location_;
  std::string path_;
  DosFile file_;
};

// Copies the configuration file into the work file, every line whole, with the edit made;
// returns the line the edit replaced (empty when it adds one).
std::string CopyWithEdit(const SystemChange& change, const ConfigLocation& location, const ConfigEdit& edit,
                         const std::string& key_line, WorkFile& work) {
  std::string path = location.Path();
  DosFile source = change.dos.Open(path, OpenMode::kReadOnly);
  if (!source.is_open()) work.Abandon(change.dos.LastError(), "cannot open", path);
  TextLineReader reader(source, std::string::npos);
  std::string line;
  std::string replaced;
  for (uint32_t number = 1;; ++number) {
    TextLineReader::Result result = reader.ReadLine(line);
    if (result == TextLineReader::kEnd) break;
    if (result == TextLineReader::kError) work.Abandon(kRtDiskRead, "cannot read", path);
    if (number == edit.replace_line) replaced = line;
    work.WriteLine(number == edit.replace_line ? key_line : line);
    if (number == edit.insert_after) work.WriteLine(key_line);
  }
  if (edit.replace_line == 0 && edit.insert_after == 0) {
    if (edit.add_header) work.WriteLine(SectionHeader(location.kind));
    work.WriteLine(key_line);
  }
  return replaced;
}

// Moves the file to the first free backup name and returns that name.
std::optional<std::string> MoveToBackup(const SystemChange& change, const ConfigLocation& location) {
  for (char digit = '1'; digit <= kLastBackupDigit; ++digit) {
    std::string backup = location.SiblingName(digit);
    if (change.dos.Rename(location.Path(), backup)) return backup;
  }
  return std::nullopt;
}

// Puts the completed work file in the place of the configuration file.
void MoveIntoPlace(const SystemChange& change, const WorkFile& work, const std::string& path) {
  if (!change.dos.Rename(work.path(), path)) {
    ThrowFatal(change.dos.LastError(), "cannot rename " + work.path() + " to", path);
  }
}

void CreateConfigFile(const SystemChange& change, const ConfigLocation& location, uint16_t required) {
  std::string path = location.Path();
  WorkFile work(change, location);
  if (!work.Create()) {
    ShowCannotChange(change, path);
    return;
  }
  if (location.kind == ConfigKind::kSystemIni) {
    work.WriteLine(SectionHeader(location.kind));
    work.WriteLine(KeyLine(location.kind, required));
  } else {
    // CONFIG.SYS gets its one line without a line end, as DOS setups write it.
    work.Write(KeyLine(location.kind, required));
  }
  work.Finish();
  MoveIntoPlace(change, work, path);
  change.events->ConfigChanged({path, "", "", KeyLine(location.kind, required)});
  const Messages& messages = change.messages;
  if (!messages.SwitchedOff(MessageId::kConfigFileTitle)) {
    change.prompts->MessageBox(messages.Text(MessageId::kConfigFileTitle),
                               messages.Text(MessageId::kConfigFileCreated, path), kBoxFlags);
  }
}

}  // namespace

std::string ConfigLocation::SiblingName(char last) const {
  std::string name = dir + (kind == ConfigKind::kSystemIni ? "System.$$0" : "CONFIG.$$0");
  name.back() = last;
  return CutTo(name, kBackupCapacity);
}

ConfigLocation LocateConfigFile(const SystemChange& change, uint8_t platform_kind) {
  switch (platform_kind) {
    case kPlatformWindowsNt:
      return {DirFromComspec(change), "CONFIG.NT", ConfigKind::kConfigSys};
    case kPlatformDos8:
      return {DirFromComspec(change), "SYSTEM.INI", ConfigKind::kSystemIni};
    default:
      // Plain DOS and Windows 95/98 boot from C:, whatever drive booted this time.
      return {"C:\\", "CONFIG.SYS", ConfigKind::kConfigSys};
  }
}

void RaiseFilesSetting(const SystemChange& change, uint8_t platform_kind, uint16_t& files_value) {
  ConfigLocation location = LocateConfigFile(change, platform_kind);
  uint16_t& required = files_value;
  if (location.kind == ConfigKind::kSystemIni) required = std::min(required, kSystemIniLimit);

  std::string path = location.Path();
  if (!change.dos.GetAttributes(path)) {
    CreateConfigFile(change, location, required);
    return;
  }
  // A file that exists but cannot be read is never created anew over itself.
  DosFile file = change.dos.Open(path, OpenMode::kReadOnly);
  if (!file.is_open()) {
    ShowCannotChange(change, path);
    return;
  }
  ConfigScan scan = ScanConfigFile(file, location.kind, path);
  file.Close();
  if (std::optional<ConfigEdit> edit = DecideConfigEdit(location.kind, scan, required)) {
    RewriteConfigFile(change, location, *edit, required, platform_kind);
  }
}

void RewriteConfigFile(const SystemChange& change, const ConfigLocation& location, const ConfigEdit& edit,
                       uint16_t required, uint8_t platform_kind) {
  const Messages& messages = change.messages;
  UserPrompts& prompts = *change.prompts;
  std::string path = location.Path();
  bool talk = !messages.SwitchedOff(MessageId::kConfigFileTitle);
  if (talk) {
    MessageId question = location.kind == ConfigKind::kSystemIni ? MessageId::kAddPervmfilesSetting
                                                                 : MessageId::kAddFilesSetting;
    if (prompts.MessageBox(messages.Text(MessageId::kFileTitle, path),
                           messages.Text(question, std::to_string(required)),
                           mbYes | mbNo | mbHelp) != cmYes) {
      return;
    }
  }
  // The changed copy is complete before the file is touched: a full disk or a crash never
  // leaves a half-written configuration file, and the file is never replaced without its
  // backup.
  WorkFile work(change, location);
  if (!work.Create()) {
    ShowCannotChange(change, path);
    return;
  }
  const std::string key_line = KeyLine(location.kind, required);
  std::string replaced = CopyWithEdit(change, location, edit, key_line, work);
  work.Finish();
  std::optional<std::string> backup = MoveToBackup(change, location);
  if (!backup) {
    work.Discard();
    ShowCannotChange(change, path);
    return;
  }
  MoveIntoPlace(change, work, path);
  change.events->ConfigChanged({path, *backup, replaced, key_line});
  if (talk) {
    MessageId notice =
        platform_kind == kPlatformWindowsNt ? MessageId::kConfigCopiedNoRestart : MessageId::kConfigCopied;
    prompts.MessageBox(messages.Text(MessageId::kFileTitle, path), messages.Text(notice, *backup), kBoxFlags);
  }
}

}  // namespace korvant
