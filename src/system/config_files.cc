#include "system/config_files.h"

#include <algorithm>
#include <optional>

#include "platform/fatal_error.h"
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

// Gives up a work file that could not be written completely and ends the program.
[[noreturn]] void AbandonWorkFile(Installer& installer, DosFile& work, const std::string& work_path,
                                  int code, const std::string& what, const std::string& file) {
  work.Close();
  installer.dos.Delete(work_path);
  ThrowFatal(code, what, file);
}

// Writes `contents` into the work file, or the file at `source_path` with the edit applied
// when `edit` is given. False when the work file cannot be created.
bool WriteWorkFile(Installer& installer, const ConfigLocation& location, const std::string& work_path,
                   const std::string& contents, const ConfigEdit* edit) {
  DosFile work = installer.dos.Create(work_path);
  if (!work.is_open()) return false;
  auto write = [&](const std::string& bytes) {
    if (work.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size())) {
      AbandonWorkFile(installer, work, work_path, kRtDiskWrite, "disk write error", work_path);
    }
  };
  if (edit == nullptr) {
    write(contents);
  } else {
    std::string path = location.Path();
    DosFile source = installer.dos.Open(path, OpenMode::kReadOnly);
    if (!source.is_open()) {
      AbandonWorkFile(installer, work, work_path, installer.dos.LastError(), "cannot open", path);
    }
    // Lines are copied whole, however long.
    TextLineReader reader(source, std::string::npos);
    std::string line;
    for (uint32_t number = 1;; ++number) {
      TextLineReader::Result result = reader.ReadLine(line);
      if (result == TextLineReader::kEnd) break;
      if (result == TextLineReader::kError) {
        AbandonWorkFile(installer, work, work_path, kRtDiskRead, "cannot read", path);
      }
      if (number == edit->replace_line) {
        write(contents + "\r\n");
        continue;
      }
      write(line + "\r\n");
      if (number == edit->insert_after) write(contents + "\r\n");
    }
    if (edit->replace_line == 0 && edit->insert_after == 0) {
      if (edit->add_header) write(SectionHeader(location.kind) + "\r\n");
      write(contents + "\r\n");
    }
  }
  if (!work.Close()) AbandonWorkFile(installer, work, work_path, kRtDiskWrite, "disk write error", work_path);
  return true;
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
void MoveIntoPlace(Installer& installer, const std::string& work_path, const std::string& path) {
  if (!installer.dos.Rename(work_path, path)) {
    ThrowFatal(installer.dos.LastError(), "cannot rename " + work_path + " to", path);
  }
}

void CreateConfigFile(Installer& installer, const ConfigLocation& location, uint16_t required) {
  std::string path = location.Path();
  std::string contents = KeyLine(location.kind, required);
  // CONFIG.SYS gets its one line without a line end, as DOS setups write it.
  if (location.kind == ConfigKind::kSystemIni) {
    contents = SectionHeader(location.kind) + "\r\n" + contents + "\r\n";
  }
  std::string work_path = location.SiblingName('0');
  if (!WriteWorkFile(installer, location, work_path, contents, nullptr)) {
    ShowCannotChange(installer, path);
    return;
  }
  MoveIntoPlace(installer, work_path, path);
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
  std::string work_path = location.SiblingName('0');
  if (!WriteWorkFile(installer, location, work_path, KeyLine(location.kind, required), &edit)) {
    ShowCannotChange(installer, path);
    return;
  }
  std::optional<std::string> backup = MoveToBackup(installer, location);
  if (!backup) {
    installer.dos.Delete(work_path);
    ShowCannotChange(installer, path);
    return;
  }
  MoveIntoPlace(installer, work_path, path);
  if (talk) {
    uint16_t notice = installer.startup.platform_kind == kPlatformWindowsNt ? 80 : 77;
    prompts.MessageBox(messages.Text(74, path), messages.Text(notice, *backup), kBoxFlags);
  }
}

}  // namespace korvant
