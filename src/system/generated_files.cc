#include "system/generated_files.h"

#include "package/command_stream.h"
#include "dos/fatal_error.h"
#include "startup/installer.h"
#include "system/file_template.h"
#include "system/target_path.h"

namespace korvant {
namespace {

enum class NameChoice { kAccepted, kSkip, kStop };

// Asks until the user accepts a name: the block's name when no such file exists or the user
// lets it be overwritten, or a name given in the file name dialog.
NameChoice ConfirmFileName(Installer& installer) {
  BlockHeader& block = installer.block;
  const Messages& messages = installer.messages;
  UserPrompts& prompts = *installer.prompts;
  for (bool first_pass = true;; first_pass = false) {
    if (!first_pass) {
      std::string name = block.output_file_name.str();
      uint16_t command = prompts.AskFileName(block.block_title.str(), name);
      if (command == cmSkip) return NameChoice::kSkip;
      if (command == cmCancel) return NameChoice::kStop;
      if (command != cmOK) continue;
      block.output_file_name = name;
    }
    DosFile existing = installer.dos.Open(TargetFilePath(installer, block.output_file_name),
                                          OpenMode::kReadWrite);
    if (!existing.is_open()) return NameChoice::kAccepted;
    existing.Close();
    uint16_t answer = prompts.MessageBox(messages.Text(30), messages.Text(122, block.output_file_name),
                                         mbRetry | mbCancel | mbOK);
    if (answer == cmOK) return NameChoice::kAccepted;
    if (answer != cmRetry) return NameChoice::kStop;
  }
}

}  // namespace

bool WriteGeneratedFile(Installer& installer) {
  BlockHeader& block = installer.block;
  if (block.output_file_name.empty()) return true;
  if (LeavesTargetDir(block.output_file_name)) return true;
  std::string_view text = block.output_file_data;
  if (!text.empty() && text[0] == '!') {
    text.remove_prefix(1);
    NameChoice choice = ConfirmFileName(installer);
    if (choice == NameChoice::kStop) return false;
    if (choice == NameChoice::kSkip) return true;
  }

  std::string path = TargetFilePath(installer, block.output_file_name);
  DosFile file = installer.dos.Create(path);
  if (!file.is_open()) return true;
  static const BlockLog kNoBlocks;
  RunState& run = installer.run;
  ExpandedTemplate expanded =
      ExpandTemplate(text, run.block_log ? *run.block_log : kNoBlocks, run.last_generated_name);
  const std::string& bytes = expanded.bytes;
  if (file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size()) ||
      !file.Close()) {
    ThrowFatal(kRtDiskWrite, "disk write error", path);
  }
  if (expanded.complete) run.last_generated_name = block.output_file_name;
  return true;
}

}  // namespace korvant
