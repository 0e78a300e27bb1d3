/*
 * Makes target directories one component at a time, deletes listed or wildcard-matched files,
 * clears a temporary directory and enters the final directory. EnsureDirectory returns a DirResult
 * built from the user's answers in AskAboutExisting and ReportUnusable. Each deletion goes through
 * DeleteFileForced, which clears a read-only attribute and checks that the file opens before
 * deleting it. DeleteListedFiles and RemoveTempDirectory reach it through DeleteMatchingFiles for
 * wildcard paths.
 */
#include "system/target_directories.h"

#include "package/command_stream.h"
#include "dos/fatal_error.h"
#include "system/system_change.h"
#include "system/target_path.h"
#include "text/strings.h"

namespace korvant {
namespace {

DirResult AskAboutExisting(const SystemChange& change, const std::string& directory, bool offer_retry) {
  const Messages& messages = change.messages;
  uint16_t answer =
      offer_retry ? change.prompts->MessageBox(messages.Text(MessageId::kWarningTitle),
                                               messages.Text(MessageId::kDirectoryExistsOrRetry, directory),
                                               mbRetry | mbCancel | mbOK)
                  : change.prompts->MessageBox(messages.Text(MessageId::kWarningTitle),
                                               messages.Text(MessageId::kDirectoryExists, directory),
                                               mbCancel | mbOK);
  // Retry is only offered when offer_retry is set. OK, or any answer other than Retry or Cancel,
  // accepts the existing directory.
  if (answer == cmRetry) return kDirEnterAgain;
  if (answer == cmCancel) return kDirEnd;
  return kDirGoOn;
}

// A file in the way or a path that cannot be made: enter again or end.
DirResult ReportUnusable(const SystemChange& change, MessageId message, const std::string& prefix) {
  const Messages& messages = change.messages;
  uint16_t answer = change.prompts->MessageBox(messages.Text(MessageId::kErrorTitle),
                                               messages.Text(message, prefix), mbRetry | mbCancel);
  // Any answer but Retry, Esc included, ends the installation.
  return answer == cmRetry ? kDirEnterAgain : kDirEnd;
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool IsDriveRoot(DosServices& dos, std::string_view directory) {
  std::string trimmed = TrimRight('\\', directory);
  // For example, "C:\" trims to "C:" and is a root. Any other path is a root when DOS parsing
  // finds no components in it.
  if (trimmed.empty() || (trimmed.size() == 2 && trimmed[1] == ':')) return true;
  return dos.Parse(directory).components.empty();
}

}  // namespace

DirResult EnsureDirectory(const SystemChange& change, const std::string& directory, bool quiet,
                          bool offer_retry) {
  if (directory.empty()) return kDirGoOn;
  std::string path = TrimRight('\\', directory);
  bool exists = path.size() <= 2;  // a bare drive such as "C:"
  // The part before the first backslash after the first byte (normally the drive) is never
  // made; each further component is, one prefix after the other.
  std::size_t end = path.find('\\', 1);
  // Example "C:\GAMES\X": the first step makes "C:\GAMES" and the second makes the whole path.
  // When MakeDir succeeds on the whole path, the function returns at once without asking.
  while (!exists) {
    end = end == std::string::npos ? end : path.find('\\', end + 1);
    std::string prefix = TrimRight('\\', path.substr(0, end));
    bool whole = end == std::string::npos;
    DosFile in_the_way = change.dos.Open(prefix, OpenMode::kReadOnly);
    if (in_the_way.is_open()) return ReportUnusable(change, MessageId::kFileInPlaceOfDirectory, prefix);
    if (change.dos.MakeDir(prefix)) {
      if (whole) return kDirGoOn;
    } else if (change.dos.LastError() == kDosAccessDenied) {
      exists = whole;
    } else {
      return ReportUnusable(change, MessageId::kInvalidPath, prefix);
    }
  }
  // Only an existing path or a bare drive gets here, and quiet accepts it without asking.
  if (quiet) return kDirGoOn;
  return AskAboutExisting(change, path, offer_retry);
}

void DeleteFileForced(DosServices& dos, std::string_view path) {
  // A link goes by itself: what it points to is neither made writable nor opened.
  if (dos.IsLink(path)) {
    dos.Delete(path);
    return;
  }
  std::optional<uint8_t> attributes = dos.GetAttributes(path);
  if (!attributes) return;
  // Only ordinary files lose the read-only bit. Since the bit is known to be set, subtracting it
  // clears just that bit.
  if ((*attributes & kAttrReadOnly) != 0 && (*attributes & (kAttrDirectory | kAttrVolumeLabel)) == 0) {
    dos.SetAttributes(path, *attributes - kAttrReadOnly);
  }
  // Opening for reading and writing before the delete turns a file that cannot be opened into a
  // fatal error.
  DosFile file = dos.Open(path, OpenMode::kReadWrite);
  if (!file.is_open()) ThrowFatal(dos.LastError(), "cannot open the file to delete", std::string(path));
  file.Close();
  dos.Delete(path);
}

void DeleteMatchingFiles(DosServices& dos, std::string_view pattern) {
  FindState search;
  FoundFile found;
  // Attribute mask 0 limits the search to ordinary files. When nothing matches, the function
  // returns before the pattern is split.
  if (!dos.FindFirst(pattern, 0, search, found)) return;
  std::string directory = SplitPath(pattern).directory;
  do {
    // Each match is rebuilt from the pattern's directory and the found name.
    DeleteFileForced(dos, TargetFilePath(directory, found.name));
  } while (dos.FindNext(search, found));
}

void DeleteListedFiles(DosServices& dos, BlockHeader& block) {
  if (!block.delete_files) return;
  for (const NameItem& item : *block.delete_files) {
    if (LeavesTargetDir(item)) continue;
    std::string path = TargetFilePath(block.target_dir.str(), item.str());
    // The wildcard test runs on the whole joined path, so a * or ? in the target directory also
    // leads to a search.
    if (HasWildcard(path)) {
      DeleteMatchingFiles(dos, path);
    } else {
      DeleteFileForced(dos, path);
    }
  }
  // Dropping the list makes a second call for the same block do nothing.
  block.delete_files.reset();
}

void RemoveTempDirectory(DosServices& dos, const std::string& directory) {
  // Clearing a drive's root would delete the files of the whole drive.
  if (IsDriveRoot(dos, directory)) return;
  // Files this *.* search does not return, such as hidden ones, stay behind, and the directory
  // then stays as well.
  DeleteMatchingFiles(dos, TargetFilePath(directory, "*.*"));
  dos.RemoveDir(directory);
}

bool EnterFinalDirectory(const SystemChange& change, const std::string& final_dir) {
  DosServices& dos = change.dos;
  bool entered = true;
  // The drive is selected before the directory is changed. If selecting the drive fails, ChangeDir
  // is not tried.
  if (final_dir.size() >= 2 && final_dir[1] == ':') entered = dos.SelectDrive(final_dir[0]);
  if (entered) entered = dos.ChangeDir(final_dir);
  if (entered) return true;
  const Messages& messages = change.messages;
  if (!messages.SwitchedOff(MessageId::kDefaultDirectoryNotSet)) {
    change.prompts->MessageBox(messages.Text(MessageId::kNoticeTitle),
                               messages.Text(MessageId::kDefaultDirectoryNotSet, final_dir), mbOK);
  }
  return false;
}

}  // namespace korvant
