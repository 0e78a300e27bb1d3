#include "system/config_files.h"

#include <algorithm>
#include <optional>

#include "dos/fatal_error.h"
#include "startup/installer.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr std::size_t kDirCapacity = 67;
constexpr std::size_t kBackupCapacity = 79;
constexpr uint16_t kSystemIniLimit = 225;
constexpr uint16_t kBoxFlags = mbOK | mbHelp;

std::string DirFromComspec(const Installer& installer) {
  std::string comspec = CutTo(installer.dos.GetEnv("COMSPEC"), kDirCapacity);
  std::size_t at = UpperCase(comspec).find("COMMAND.COM");
  return at == std::string::npos ? std::string() : comspec.substr(0, at);
}

// Message 79: the file could not be written. Shown even with message 75 switched off.
void ShowCannotChange(Installer& installer, const std::string& path) {
  const Messages& messages = installer.messages;
  installer.prompts->MessageBox(messages.Text(75), messages.Text(79, path), kBoxFlags);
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

// The changed file, written beside the configuration file under the name "$$0" and moved
// into place only when complete. A write error removes it and ends the program.
class WorkFile {
 public:
  WorkFile(Installer& installer, const ConfigLocation& location)
      : installer_(installer), path_(location.SiblingName('0')) {}

  // False when the file cannot be created.
  bool Create() {
    file_ = installer_.dos.Create(path_);
    return file_.is_open();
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
    installer_.dos.Delete(path_);
    ThrowFatal(code, what, file);
  }
  // Removes a finished file that is not wanted after all.
  void Discard() { installer_.dos.Delete(path_); }
  const std::string& path() const { return path_; }

 private:
  Installer& installer_;
  std::string path_;
  DosFile file_;
};

// Copies the configuration file into the work file, every line whole, with the edit made.
void CopyWithEdit(Installer& installer, const ConfigLocation& location, const ConfigEdit& edit,
                  const std::string& key_line, WorkFile& work) {
  std::string path = location.Path();
  DosFile source = installer.dos.Open(path, OpenMode::kReadOnly);
  if (!source.is_open()) work.Abandon(installer.dos.LastError(), "cannot open", path);
  TextLineReader reader(source, std::string::npos);
  std::string line;
  for (uint32_t number = 1;; ++number) {
    TextLineReader::Result result = reader.ReadLine(line);
    if (result == TextLineReader::kEnd) break;
    if (result == TextLineReader::kError) work.Abandon(kRtDiskRead, "cannot read", path);
    work.WriteLine(number == edit.replace_line ? key_line : line);
    if (number == edit.insert_after) work.WriteLine(key_line);
  }
  if (edit.replace_line == 0 && edit.insert_after == 0) {
    if (edit.add_header) work.WriteLine(SectionHeader(location.kind));
    work.WriteLine(key_line);
  }
}

// Moves the file to the first free backup name and returns that name.
std::optional<std::string> MoveToBackup(Installer& installer, const ConfigLocation& location) {
  for (char digit = '1'; digit <= kLastBackupDigit; ++digit) {
    std::string backup = location.SiblingName(digit);
    if (installer.dos.Rename(location.Path(), backup)) return backup;
  }
  return std::nullopt;
}

// Puts the completed work file in the place of the configuration file.
void MoveIntoPlace(Installer& installer, const WorkFile& work, const std::string& path) {
  if (!installer.dos.Rename(work.path(), path)) {
    ThrowFatal(installer.dos.LastError(), "cannot rename " + work.path() + " to", path);
  }
}

void CreateConfigFile(Installer& installer, const ConfigLocation& location, uint16_t required) {
  std::string path = location.Path();
  WorkFile work(installer, location);
  if (!work.Create()) {
    ShowCannotChange(installer, path);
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
  MoveIntoPlace(installer, work, path);
  const Messages& messages = installer.messages;
  if (!messages.SwitchedOff(75)) {
    installer.prompts->MessageBox(messages.Text(75), messages.Text(78, path), kBoxFlags);
  }
}

}  // namespace

std::string ConfigLocation::SiblingName(char last) const {
  std::string name = dir + (kind == ConfigKind::kSystemIni ? "System.$$0" : "CONFIG.$$0");
  name.back() = last;
  return CutTo(name, kBackupCapacity);
}

ConfigLocation LocateConfigFile(const Installer& installer) {
  switch (installer.startup.platform_kind) {
    case kPlatformWindowsNt:
      return {DirFromComspec(installer), "CONFIG.NT", ConfigKind::kConfigSys};
    case kPlatformDos8:
      return {DirFromComspec(installer), "SYSTEM.INI", ConfigKind::kSystemIni};
    default:
      // Plain DOS and Windows 95/98 boot from C:, whatever drive booted this time.
      return {"C:\\", "CONFIG.SYS", ConfigKind::kConfigSys};
  }
}

void RaiseFilesSetting(Installer& installer) {
  ConfigLocation location = LocateConfigFile(installer);
  uint16_t& required = installer.block.files_value;
  if (location.kind == ConfigKind::kSystemIni) required = std::min(required, kSystemIniLimit);

  std::string path = location.Path();
  if (!installer.dos.GetAttributes(path)) {
    CreateConfigFile(installer, location, required);
    return;
  }
  // A file that exists but cannot be read is never created anew over itself.
  DosFile file = installer.dos.Open(path, OpenMode::kReadOnly);
  if (!file.is_open()) {
    ShowCannotChange(installer, path);
    return;
  }
  ConfigScan scan = ScanConfigFile(file, location.kind, path);
  file.Close();
  if (std::optional<ConfigEdit> edit = DecideConfigEdit(location.kind, scan, required)) {
    RewriteConfigFile(installer, location, *edit);
  }
}

void RewriteConfigFile(Installer& installer, const ConfigLocation& location, const ConfigEdit& edit) {
  const Messages& messages = installer.messages;
  UserPrompts& prompts = *installer.prompts;
  std::string path = location.Path();
  uint16_t required = installer.block.files_value;
  bool talk = !messages.SwitchedOff(75);
  if (talk) {
    uint16_t question = location.kind == ConfigKind::kSystemIni ? 81 : 76;
    if (prompts.MessageBox(messages.Text(74, path), messages.Text(question, std::to_string(required)),
                           mbYes | mbNo | mbHelp) != cmYes) {
      return;
    }
  }
  // The changed copy is complete before the file is touched: a full disk or a crash never
  // leaves a half-written configuration file, and the file is never replaced without its
  // backup.
  WorkFile work(installer, location);
  if (!work.Create()) {
    ShowCannotChange(installer, path);
    return;
  }
  CopyWithEdit(installer, location, edit, KeyLine(location.kind, required), work);
  work.Finish();
  std::optional<std::string> backup = MoveToBackup(installer, location);
  if (!backup) {
    work.Discard();
    ShowCannotChange(installer, path);
    return;
  }
  MoveIntoPlace(installer, work, path);
  if (talk) {
    uint16_t notice = installer.startup.platform_kind == kPlatformWindowsNt ? 80 : 77;
    prompts.MessageBox(messages.Text(74, path), messages.Text(notice, *backup), kBoxFlags);
  }
}

}  // namespace korvant
