#include "system/directory_list.h"

#include <optional>

#include "dos/fatal_error.h"
#include "startup/installer.h"

namespace korvant {

namespace {

void ReportCannotOpen(Installer& installer, const std::string& path) {
  const Messages& messages = installer.messages;
  if (!messages.SwitchedOff(99)) {
    installer.prompts->MessageBox(messages.Text(103), messages.Text(99, path), mbOK | mbHelp);
  }
}

}  // namespace

void WriteDirectoryList(Installer& installer) {
  DosServices& dos = installer.dos;
  const std::string& path = installer.block.dir_list_file.str();
  if (installer.startup.dir_list_file_refused) return ReportCannotOpen(installer, path);
  std::optional<uint8_t> attributes = dos.GetAttributes(path);
  bool read_only = attributes && (*attributes & kAttrReadOnly) &&
                   !(*attributes & (kAttrDirectory | kAttrVolumeLabel));
  if (read_only) dos.SetAttributes(path, *attributes & ~kAttrReadOnly);

  DosFile file = dos.Create(path);
  if (!file.is_open()) {
    // The file keeps what it had, its attribute included.
    if (read_only) dos.SetAttributes(path, *attributes);
    return ReportCannotOpen(installer, path);
  }
  std::string contents;
  if (installer.run.block_log) {
    for (const NamedEntry& entry : *installer.run.block_log) {
      if (entry.value >= 1) contents += entry.dir.str();
      contents += "\r\n";
    }
  }
  if (file.Write(contents.data(), static_cast<int32_t>(contents.size())) !=
          static_cast<int32_t>(contents.size()) ||
      !file.Close()) {
    ThrowFatal(kRtDiskWrite, "disk write error", path);
  }
  if (read_only) dos.SetAttributes(path, *attributes);
}

}  // namespace korvant
