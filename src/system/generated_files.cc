/*
 * Writes a block's generated file. An empty name, or one leaving the target directory, means there
 * is nothing to do. A template starting with "!" first goes through ConfirmFileName, which loops
 * between an existence test and the file name dialog until the user accepts, skips or stops. The
 * file is then created and filled with the expanded template. The last generated name kept here is
 * what later templates see as "$255".
 */
#include "system/generated_files.h"

#include "package/command_stream.h"
#include "dos/fatal_error.h"
#include "system/system_change.h"
#include "system/file_template.h"
#include "system/target_path.h"

namespace korvant {
namespace {

enum class NameChoice { kAccepted, kSkip, kStop };

// Asks until the user accepts a name: the block's name when no such file exists or the user
// lets it be overwritten, or a name given in the file name dialog.
NameChoice ConfirmFileName(const SystemChange& change, BlockHeader& block) {
  const Messages& messages = change.messages;
  UserPrompts& prompts = *change.prompts;
  // The first pass tests the block's own name without asking; only later passes show the dialog. A
  // dialog command other than OK, Skip or Cancel shows the dialog again.
  for (bool first_pass = true;; first_pass = false) {
    if (!first_pass) {
      std::string name = block.output_file_name.str();
      uint16_t command = prompts.AskFileName(block.block_title.str(), name);
      if (command == cmSkip) return NameChoice::kSkip;
      if (command == cmCancel) return NameChoice::kStop;
      if (command != cmOK) continue;
      block.output_file_name = name;
    }
    // Opening for reading and writing serves as the existence test, and the handle is closed at
    // once.
    DosFile existing = change.dos.Open(TargetFilePath(block.target_dir, block.output_file_name),
                                          OpenMode::kReadWrite);
    if (!existing.is_open()) return NameChoice::kAccepted;
    existing.Close();
    uint16_t answer = prompts.MessageBox(messages.Text(MessageId::kWarningTitle),
                                         messages.Text(MessageId::kOutputFileExists, block.output_file_name),
                                         mbRetry | mbCancel | mbOK);
    if (answer == cmOK) return NameChoice::kAccepted;
    // OK keeps the name and lets the file be overwritten, Retry leads to the dialog, and any other
    // answer stops the installation.
    if (answer != cmRetry) return NameChoice::kStop;
  }
}

}  // namespace

bool WriteGeneratedFile(const SystemChange& change, BlockHeader& block, const BlockLog* block_log,
                        CountedString<12>& last_generated_name) {
  if (block.output_file_name.empty()) return true;
  if (LeavesTargetDir(block.output_file_name)) return true;
  std::string_view text = block.output_file_data;
  if (!text.empty() && text[0] == '!') {
    // The "!" only asks for the prompt and is never written into the file.
    text.remove_prefix(1);
    NameChoice choice = ConfirmFileName(change, block);
    if (choice == NameChoice::kStop) return false;
    if (choice == NameChoice::kSkip) return true;
  }

  std::string path = TargetFilePath(block.target_dir, block.output_file_name);
  change.events->FileComing(path);
  DosFile file = change.dos.Create(path);
  // A file that cannot be created is skipped without any message.
  if (!file.is_open()) return true;
  static const BlockLog kNoBlocks;
  ExpandedTemplate expanded = ExpandTemplate(text, block_log ? *block_log : kNoBlocks, last_generated_name);
  const std::string& bytes = expanded.bytes;
  if (file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size()) ||
      !file.Close()) {
    ThrowFatal(kRtDiskWrite, "disk write error", path);
  }
  change.events->FileWritten(path, WrittenFile::kGenerated);
  // An incomplete expansion still leaves its partial bytes in the file, but it does not become the
  // last generated name. CountedString cuts the stored name to 12 bytes.
  if (expanded.complete) last_generated_name = block.output_file_name;
  return true;
}

}  // namespace korvant
