#include "engine/block_unpacker.h"

#include "engine/progress_texts.h"
#include "codec/lzhuf_decoder.h"
#include "package/package_input.h"
#include "dos/fatal_error.h"
#include "system/target_directories.h"
#include "system/target_path.h"

namespace korvant {

BlockUnpacker::BlockUnpacker(const UnpackParts& parts, UnpackDisplay* display)
    : parts_(parts),
      display_(display),
      decoder_(std::make_unique<LzhufDecoder>()),
      walk_(parts.reader.source, *this),
      read_ahead_(parts.reader.source.unpack_jobs > 1
                      ? std::make_unique<StreamReadAhead>(parts.reader, parts.reader.source.unpack_jobs - 1)
                      : nullptr),
      writer_(parts.change.dos, OutputWriter::BehindPays()),
      pending_output_(writer_.SpareBuffer()),
      history_(EmptyHistory()),
      file_line_(EmptyFileLine()) {}

// The writer carries out what it was handed before it goes (after a run-time error, say).
BlockUnpacker::~BlockUnpacker() = default;

Command BlockUnpacker::FirstCommand() const {
  return parts_.block.additional_files ? cmCopyAdditional : cmNextCommand;
}

Command BlockUnpacker::Carry(Command command) {
  if (writer_.failed() && !CatchUp()) return cmAbortBlock;
  try {
    Command next = CarryStep(command);
    ReportFinishedFiles();
    return next;
  } catch (...) {
    // A run-time error still leaves the file with every byte decoded before it, and every
    // file finished before it is reported as written.
    FlushOutput();
    writer_.Drain();
    ReportFinishedFiles();
    throw;
  }
}

Command BlockUnpacker::CarryStep(Command command) {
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
      return command;  // an ending, which has no step
  }
}

Command BlockUnpacker::RunToEnd() {
  // Cancelled before the first step: stopped like the abort, with nothing of the block
  // written, or the run would read the untouched stream as the next header.
  if (display_ != nullptr && !display_->Begin()) return cmAbortBlock;
  Command command = FirstCommand();
  while (command != cmBlockEnd && command != cmAbortBlock) command = Carry(command);
  read_ahead_.reset();  // what was decoded ahead of an early end goes unwritten
  if (command == cmBlockEnd && display_ != nullptr) display_->BlockEnded();
  return command;
}

bool BlockUnpacker::CatchUp() {
  const OutputWriter::Failure& failure = writer_.Drain();
  ReportFinishedFiles();
  switch (failure.kind) {
    case OutputWriter::Failure::kNone:
      return true;
    case OutputWriter::Failure::kCannotCreate:
      CannotCreate(failure.path);
      return false;
    case OutputWriter::Failure::kThrown:
      std::rethrow_exception(failure.exception);
    case OutputWriter::Failure::kWriteError:
      break;
  }
  ThrowFatal(kRtDiskWrite, "disk write error", failure.path);
}

bool BlockUnpacker::CatchUpNearVolumeEnd(int64_t bytes) {
  return RemainingInVolume(parts_.reader.source) > bytes || CatchUp();
}

Command BlockUnpacker::EndBlock(Command ending) {
  if (!CatchUp()) return cmAbortBlock;
  return ending;
}

void BlockUnpacker::ReportFinishedFiles() {
  std::vector<std::string> finished = writer_.TakeFinished();
  for (const std::string& name : finished) {
    parts_.change.events->FileWritten(TargetFilePath(parts_.block.target_dir.str(), name), WrittenFile::kPackage);
    if (display_ != nullptr) display_->FileWritten(name);
  }
}

StreamStep BlockUnpacker::WalkOn() {
  ahead_.reset();
  if (read_ahead_ != nullptr) {
    read_ahead_->ReadAhead(walk_.subdir(), parts_.block.file_selection);
    ahead_ = read_ahead_->Take();
  }
  if (!ahead_) return walk_.Step();
  if (ahead_->read == AheadCommand::Read::kNothing) std::rethrow_exception(ahead_->failure);
  return walk_.Carry(ahead_->command);
}

Command BlockUnpacker::NextCommand() {
  switch (WalkOn()) {
    case StreamStep::kGoOn:
      return walk_.command().kind == BlockCommandKind::kFile ? cmOpenFile : cmNextCommand;
    case StreamStep::kStopped:
      return cmAbortBlock;
    case StreamStep::kPackageEnd:
      return EndBlock(cmBlockEnd);  // MoreBlocks stays as the run set it
    case StreamStep::kBlockEnd:
      parts_.run.more_blocks = true;
      return EndBlock(cmBlockEnd);
    case StreamStep::kDamaged:
      break;
  }
  if (!CatchUp()) return cmAbortBlock;
  const Messages& messages = parts_.change.messages;
  parts_.change.prompts->MessageBox(
      messages.Text(MessageId::kErrorTitle),
      messages.Text(MessageId::kBadInternalCommand, std::to_string(walk_.command().code)), mbOK);
  return cmAbortBlock;
}

bool BlockUnpacker::EnterSubdir(const std::string&, const std::string& subdir) {
  if (!CatchUp()) return false;  // the directory is made by the DOS services
  // A directory that would lie outside the target is not made; the files meant for it
  // are refused when they come.
  if (LeavesTargetDir(subdir)) return true;
  EnsureDirectory(parts_.change, parts_.block.target_dir.str() + "\\" + subdir, /*quiet=*/true, /*offer_retry=*/false);
  return true;
}

bool BlockUnpacker::File(const FileRecord& record, const std::string&) {
  record_ = record;
  return true;
}

void BlockUnpacker::ShowFileLine(std::string text) {
  file_line_ = std::move(text);
  if (display_ != nullptr) display_->ShowFileLine(file_line_);
}

}  // namespace korvant
