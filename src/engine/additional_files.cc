// The block's additional files: uncompressed files beside the installer's program, copied
// into the target directory before the block's stream. A failing entry is reported and the
// next one follows.

#include <filesystem>

#include "engine/block_unpacker.h"
#include "engine/progress_texts.h"
#include "package/command_stream.h"
#include "package/package_checksums.h"
#include "dos/fatal_error.h"
#include "system/target_directories.h"
#include "system/target_path.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr int32_t kCopyPiece = 4096;
constexpr std::size_t kSourceNameCapacity = 12;
constexpr uint16_t kWarningFlags = mbOK | mbHelp;

// The same host file under two names (a target directory that is the program's own).
bool SameFile(DosServices& dos, const std::string& a, const std::string& b) {
  std::optional<std::filesystem::path> host_a = dos.HostPath(a);
  std::optional<std::filesystem::path> host_b = dos.HostPath(b);
  std::error_code error;
  return host_a && host_b && std::filesystem::equivalent(*host_a, *host_b, error);
}

}  // namespace

Command BlockUnpacker::CopyAdditional() {
  // A copy, because the list belongs to the block header.
  StringList entries = *parts_.block.additional_files;
  for (const NameItem& entry : entries) CopyOneAdditional(entry.str());
  return cmNextCommand;
}

void BlockUnpacker::CopyOneAdditional(const std::string& entry) {
  DosServices& dos = parts_.change.dos;
  const Messages& messages = parts_.change.messages;
  const std::string& target_dir = parts_.block.target_dir.str();
  std::string destination = TargetFilePath(target_dir, entry);
  auto report = [&] {
    parts_.change.prompts->MessageBox(messages.Text(MessageId::kNoticeTitle),
                                      messages.Text(MessageId::kAdditionalFileFailed, destination),
                                      kWarningFlags);
  };
  // An entry that ends with a backslash names no file; one that leads out of the target
  // directory is refused.
  if (entry.empty() || entry.back() == '\\' || LeavesTargetDir(entry)) return report();

  std::string name = entry;
  if (std::size_t last = entry.rfind('\\'); last != std::string::npos) {
    if (last > 0) EnsureDirectory(parts_.change, target_dir + "\\" + entry.substr(0, last), /*quiet=*/true, /*offer_retry=*/false);
    name = entry.substr(last + 1);
  }
  std::string source_path = parts_.reader.source.volume.program_dir.str() + "\\" + CutTo(name, kSourceNameCapacity);
  // Creating the destination would empty its own source.
  if (SameFile(dos, source_path, destination)) return report();
  // Installed as they are: with checksums in force a damaged one ends the installation.
  DosFile source = OpenPackageCompanion(parts_.reader, source_path);
  if (!source.is_open()) return report();

  std::optional<uint8_t> read_only_attributes = dos.GetAttributes(destination);
  if (read_only_attributes && ((*read_only_attributes & kAttrReadOnly) == 0 ||
                               (*read_only_attributes & (kAttrDirectory | kAttrVolumeLabel)) != 0)) {
    read_only_attributes.reset();
  }
  if (read_only_attributes) dos.SetAttributes(destination, *read_only_attributes - kAttrReadOnly);

  bool failed = false;
  parts_.change.events->FileComing(destination);
  DosFile target = dos.Create(destination);
  const bool created = target.is_open();
  if (!created) {
    failed = true;
  } else {
    int64_t source_size = source.Size();
    if (source_size < 0) ThrowFatal(kRtDiskRead, "disk read error", source_path);
    int64_t copied = 0;
    uint8_t buffer[kCopyPiece];
    int32_t count = kCopyPiece;
    while (count == kCopyPiece) {
      count = source.Read(buffer, kCopyPiece);
      if (count < 0) {
        failed = true;
        break;
      }
      if (count > 0 && target.Write(buffer, count) != count) {
        failed = true;
        break;
      }
      copied += count;
      if (count > 0 || source_size == 0) {
        std::string percent = source_size > 0 ? std::to_string(Percent(copied, source_size)) : "0";
        ShowFileLine(FileLineText(messages.Text(MessageId::kCopyingAdditionalFiles) + " " + name + " (" +
                                  percent + "%)"));
      }
    }
    if (!target.Close()) ThrowFatal(kRtDiskWrite, "disk write error", destination);
  }
  source.Close();
  if (read_only_attributes) dos.SetAttributes(destination, *read_only_attributes);
  // A copy cut short is still on the disk, and recorded as what it is.
  if (created) parts_.change.events->FileWritten(destination, WrittenFile::kAdditional);
  if (failed) report();
}

}  // namespace korvant
