/*
 * Writes the run's directory list file. A refused path is reported before any attribute is
 * touched. Otherwise a read-only attribute on an ordinary file is cleared so Create can replace
 * the file, the log is written as CRLF lines, and the original attributes are put back. Each
 * failure to create the file goes through ReportCannotOpen, which shows its message only when it
 * is not switched off.
 */
#include "system/directory_list.h"

#include <optional>

#include "dos/fatal_error.h"
#include "system/system_change.h"

namespace korvant {

namespace {

void ReportCannotOpen(const SystemChange& change, const std::string& path) {
  const Messages& messages = change.messages;
  if (!messages.SwitchedOff(MessageId::kCannotOpenListFile)) {
    change.prompts->MessageBox(messages.Text(MessageId::kAlertTitle),
                               messages.Text(MessageId::kCannotOpenListFile, path), mbOK | mbHelp);
  }
}

}  // namespace

void WriteDirectoryList(const SystemChange& change, const std::string& dir_list_file, bool refused,
                        const BlockLog* block_log) {
  DosServices& dos = change.dos;
  const std::string& path = dir_list_file;
  if (refused) return ReportCannotOpen(change, path);
  std::optional<uint8_t> attributes = dos.GetAttributes(path);
  // Directories and volume labels are left out, so only an ordinary read-only file gets its
  // attribute cleared here and restored afterwards.
  bool read_only = attributes && (*attributes & kAttrReadOnly) &&
                   !(*attributes & (kAttrDirectory | kAttrVolumeLabel));
  if (read_only) dos.SetAttributes(path, *attributes & ~kAttrReadOnly);

  change.events->FileComing(path);
  DosFile file = dos.Create(path);
  if (!file.is_open()) {
    // The file keeps what it had, its attribute included.
    if (read_only) dos.SetAttributes(path, *attributes);
    return ReportCannotOpen(change, path);
  }
  std::string contents;
  if (block_log) {
    for (const NamedEntry& entry : *block_log) {
      // An entry with value 1 or more gives its directory and any other entry gives an empty line.
      // For example, values 1 and 0 with dirs C:\A and C:\B give "C:\A" CRLF CRLF.
      if (entry.value >= 1) contents += entry.dir.str();
      contents += "\r\n";
    }
  }
  // A short write or a failed close ends the program through ThrowFatal instead of returning.
  if (file.Write(contents.data(), static_cast<int32_t>(contents.size())) !=
          static_cast<int32_t>(contents.size()) ||
      !file.Close()) {
    ThrowFatal(kRtDiskWrite, "disk write error", path);
  }
  if (read_only) dos.SetAttributes(path, *attributes);
  change.events->FileWritten(path, WrittenFile::kList);
}

}  // namespace korvant
