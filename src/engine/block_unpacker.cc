#include "engine/block_unpacker.h"

#include "engine/progress_texts.h"
#include "package/lzhuf_decoder.h"
#include "startup/installer.h"
#include "system/target_directories.h"

namespace korvant {

BlockUnpacker::BlockUnpacker(Installer& installer, UnpackDisplay* display)
    : installer_(installer),
      display_(display),
      decoder_(std::make_unique<LzhufDecoder>()),
      history_(EmptyHistory()),
      file_line_(EmptyFileLine()) {
  pending_output_.reserve(kOutputBufferSize);
}

BlockUnpacker::~BlockUnpacker() = default;

uint16_t BlockUnpacker::FirstCommand() const {
  return installer_.block.additional_files ? cmCopyAdditional : cmNextCommand;
}

uint16_t BlockUnpacker::Carry(uint16_t command) {
  switch (command) {
    case cmCopyAdditional:
      return CopyAdditional();
    case cmNextCommand:
      return NextCommand();
    case cmOpenFile:
      return OpenFile();
    case cmFileData:
      return FileData();
    case cmFileTrailer:
      return FileTrailer();
    default:
      return 0;
  }
}

uint16_t BlockUnpacker::RunToEnd() {
  uint16_t command = FirstCommand();
  while (command != cmBlockEnd && command != cmAbortBlock) command = Carry(command);
  return command;
}

uint16_t BlockUnpacker::NextCommand() {
  BlockCommand command = ReadBlockCommand(installer_.startup);
  switch (command.kind) {
    case BlockCommandKind::kPackageEnd:
      return cmBlockEnd;  // MoreBlocks stays as the run set it
    case BlockCommandKind::kBlockEnd:
      installer_.run.more_blocks = true;
      return cmBlockEnd;
    case BlockCommandKind::kEnterSubdir:
      EnterSubdir(command.subdir_name);
      return cmNextCommand;
    case BlockCommandKind::kLeaveSubdir:
      subdir_ = LeaveSubdirPath(subdir_);
      return cmNextCommand;
    case BlockCommandKind::kFile:
      record_ = command.file;
      return cmOpenFile;
    case BlockCommandKind::kDamaged:
      break;
  }
  const Messages& messages = installer_.messages;
  installer_.prompts->MessageBox(messages.Text(11), messages.Text(44, std::to_string(command.code)), mbOK);
  return cmAbortBlock;
}

void BlockUnpacker::EnterSubdir(const std::string& name) {
  subdir_ = EnterSubdirPath(subdir_, name);
  // A directory that would lie outside the target is not made; the files meant for it
  // are refused when they come.
  if (LeavesTargetDir(subdir_)) return;
  EnsureDirectory(installer_, installer_.block.target_dir.str() + "\\" + subdir_.str(), /*quiet=*/true, /*offer_retry=*/false);
}

void BlockUnpacker::ShowFileLine(std::string text) {
  file_line_ = std::move(text);
  if (display_ != nullptr) display_->ShowFileLine(file_line_);
}

}  // namespace korvant
