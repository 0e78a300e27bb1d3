// The three steps of one file: OpenFile, FileData, FileTrailer, with the writing of the
// decoded bytes and the abort question after each piece.

#include <algorithm>

#include "engine/block_unpacker.h"
#include "engine/overall_progress.h"
#include "engine/progress_texts.h"
#include "engine/selection.h"
#include "codec/lzhuf_decoder.h"
#include "package/memory_unpack.h"
#include "package/package_input.h"
#include "package/volumes.h"
#include "package/wrapping_count.h"
#include "system/target_path.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr int64_t kOverallPiece = 4096;

}  // namespace

// The file's compressed bytes come from the package (across volumes); its decoded bytes go
// to the output file.
class BlockUnpacker::FileHooks : public DecodeHooks {
 public:
  FileHooks(BlockUnpacker& unpacker, PackageItemSource& source) : unpacker_(unpacker), source_(source) {}
  std::size_t ReadInput(uint8_t* buffer, std::size_t capacity) override {
    if (Aborted()) return 0;
    // The next diskette is asked for only once the files stand as far as decoded.
    if (RemainingInVolume(unpacker_.parts_.reader.source) <= static_cast<int64_t>(capacity)) {
      unpacker_.FlushOutput();
      unpacker_.writer_.Drain();
      if (Aborted()) return 0;
    }
    return source_.Read(buffer, capacity);
  }
  void WriteOutput(const uint8_t* data, std::size_t count) override { unpacker_.WriteOutput(data, count); }
  // A failure of the writer is reported once the item is left.
  bool Aborted() const override {
    return unpacker_.PassStopped() || source_.aborted();
  }

 private:
  BlockUnpacker& unpacker_;
  PackageItemSource& source_;
};

Command BlockUnpacker::CannotCreate(const std::string& path) {
  const Messages& messages = parts_.change.messages;
  parts_.change.prompts->MessageBox(messages.Text(MessageId::kErrorTitle), messages.Text(MessageId::kCannotOpenFile, path), mbOK);
  return cmAbortBlock;
}

Command BlockUnpacker::OpenFile() {
  std::string relative_name = RelativeFileName(walk_.subdir(), record_.name);
  out_path_ = TargetFilePath(parts_.block.target_dir.str(), relative_name);
  selected_ = true;
  if (parts_.block.file_selection) selected_ = MatchSelection(relative_name, *parts_.block.file_selection);
  if (selected_) {
    if (LeavesTargetDir(relative_name)) {
      if (!CatchUp()) return cmAbortBlock;
      return CannotCreate(out_path_);
    }
    parts_.change.events->FileComing(out_path_);
    writer_.Create(out_path_);
  }
  unpacked_length_ = record_.length;
  if (selected_ && display_ != nullptr) ShowOpenedFile();
  if (selected_) current_name_ = record_.name;
  return cmFileData;
}

void BlockUnpacker::ShowOpenedFile() {
  if (!current_name_.empty()) {
    history_ = ScrolledHistory(history_, file_line_);
    display_->ShowHistory(history_);
  }
  last_file_percent_ = 0;
  ShowFileLine(FileLineText(walk_.subdir() + "\\" + record_.name.str() + "(0%)"));
}

Command BlockUnpacker::FileData() {
  if (ahead_ && ahead_->read >= AheadCommand::Read::kItem) return AheadFileData();
  // Reading the item ahead failed: it fails now, in its turn.
  if (ahead_ && ahead_->failure) std::rethrow_exception(ahead_->failure);
  PackageSource& state = parts_.reader.source;
  delivered_ = 0;
  int32_t compressed_length = ReadPackageLong(state);
  // A damaged item must not make the decoder write more than its stream can hold.
  if (CheckItemLengths(compressed_length, unpacked_length_) != ItemLengthFault::kNone) PackageReadError(state);
  int32_t& overall_done = parts_.run.overall_done;
  if (!selected_) {
    if (!CatchUpNearVolumeEnd(compressed_length)) return cmAbortBlock;
    if (!SkipPackageBytes(parts_.reader, compressed_length)) return EndBlock(cmAbortBlock);
    block_done_ = WrappingAdd(block_done_, unpacked_length_);
    overall_done = WrappingAdd(overall_done, (unpacked_length_ / kOverallPiece + 1) * kOverallPiece);
    return cmFileTrailer;
  }
  overall_done = WrappingAdd(overall_done, kOverallPiece - unpacked_length_ % kOverallPiece);
  pass_aborted_ = false;
  PackageItemSource source(parts_.reader, compressed_length, ItemSpan::kTwoVolumes);
  FileHooks hooks(*this, source);
  decoder_->DecodeItem(compressed_length, unpacked_length_, hooks);
  FlushOutput();
  if (writer_.failed()) return EndBlock(cmAbortBlock);
  // The decoder leaves filler after the last code unread; the next command follows it.
  if (!pass_aborted_ && !source.aborted()) {
    if (!CatchUpNearVolumeEnd(compressed_length)) return cmAbortBlock;
    if (!source.SkipRest()) pass_aborted_ = true;
  }
  if (pass_aborted_ || source.aborted()) {
    // The file stays as far as it was written, without its time stamp and attributes.
    writer_.CloseUnfinished();
    return EndBlock(cmAbortBlock);
  }
  return cmFileTrailer;
}

Command BlockUnpacker::AheadFileData() {
  AheadCommand& file = *ahead_;
  delivered_ = 0;
  int32_t& overall_done = parts_.run.overall_done;
  if (!selected_) {
    read_ahead_->ItemDone(file);
    block_done_ = WrappingAdd(block_done_, unpacked_length_);
    overall_done = WrappingAdd(overall_done, (unpacked_length_ / kOverallPiece + 1) * kOverallPiece);
    return cmFileTrailer;
  }
  overall_done = WrappingAdd(overall_done, kOverallPiece - unpacked_length_ % kOverallPiece);
  pass_aborted_ = false;
  if (file.decoding) {
    DeliverDecoded(read_ahead_->Decoded());
  } else {
    // Left undecoded ahead (the selection took the file after all): decoded here.
    std::vector<uint8_t> decoded = DecodeInMemory(file.stream, unpacked_length_);
    DeliverDecoded(decoded);
  }
  read_ahead_->ItemDone(file);
  FlushOutput();
  if (writer_.failed()) return EndBlock(cmAbortBlock);
  if (pass_aborted_) {
    // The file stays as far as it was written; nothing decoded after it is written.
    writer_.CloseUnfinished();
    return EndBlock(cmAbortBlock);
  }
  return cmFileTrailer;
}

void BlockUnpacker::DeliverDecoded(std::span<const uint8_t> decoded) {
  for (std::size_t at = 0; at < decoded.size() && !PassStopped(); at += kDecodePieceSize) {
    WriteOutput(decoded.data() + at, std::min(kDecodePieceSize, decoded.size() - at));
  }
}

void BlockUnpacker::WriteOutput(const uint8_t* data, std::size_t count) {
  if (pass_aborted_) return;
  auto size = static_cast<int32_t>(count);
  if (pending_output_.size() + count > kOutputBufferSize) FlushOutput();
  pending_output_.insert(pending_output_.end(), data, data + count);
  delivered_ += size;
  block_done_ = WrappingAdd(block_done_, size);
  parts_.run.overall_done = WrappingAdd(parts_.run.overall_done, size);
  if (display_ == nullptr) return;
  if (unpacked_length_ > 0) {
    auto percent = static_cast<int>(Percent(delivered_, unpacked_length_));
    if (percent > last_file_percent_) {
      ShowFileLine(FileLineText(walk_.subdir() + "\\" + current_name_.str() + " (" + std::to_string(percent) + "%)"));
      last_file_percent_ = percent;
    }
  }
  int32_t block_total = parts_.block.block_total;
  if (block_total > 0) {
    // A BlockTotal below what the block holds must not run the bar past its end.
    auto percent = static_cast<int>(std::min<int64_t>(Percent(static_cast<uint32_t>(block_done_), block_total), 100));
    if (percent > last_block_percent_) {
      display_->ShowBlockBar(ProgressBarText(percent));
      last_block_percent_ = percent;
    }
  }
  if (parts_.package.overall_total > 0) {
    UpdateOverallBar(*parts_.change.prompts, parts_.run, parts_.package.overall_total);
    if (ConfirmAbort()) pass_aborted_ = true;
  }
}

void BlockUnpacker::FlushOutput() {
  if (pending_output_.empty()) return;
  writer_.Write(std::move(pending_output_));
  pending_output_ = writer_.SpareBuffer();
}

bool BlockUnpacker::ConfirmAbort() {
  const Messages& messages = parts_.change.messages;
  UserPrompts& prompts = *parts_.change.prompts;
  while (display_->AbortRequested()) {
    // Asked with the file as far as it was decoded; a failure of the writer goes first.
    FlushOutput();
    if (writer_.Drain().kind != OutputWriter::Failure::kNone) return false;
    Command answer = prompts.MessageBox(messages.Text(MessageId::kConfirmationTitle), messages.Text(MessageId::kReallyCancelQuestion), mbYes | mbNo);
    if (answer == cmYes) {
      prompts.MessageBox(messages.Text(MessageId::kErrorTitle), messages.Text(MessageId::kInstallationCancelled), mbOK);
      return true;
    }
    if (answer == cmNo) return false;
  }
  return false;
}

Command BlockUnpacker::FileTrailer() {
  PatchRecord patch;
  PatchResult result;
  if (ahead_ && ahead_->read == AheadCommand::Read::kWhole) {
    result = ahead_->patch_result;
    patch = std::move(ahead_->patch);
  } else if (ahead_ && ahead_->failure) {
    std::rethrow_exception(ahead_->failure);
  } else {
    if (!CatchUpNearVolumeEnd(kLongestPatchRecord)) return cmAbortBlock;
    result = ReadPatchRecord(parts_.reader, record_.length, patch);
  }
  if (result == PatchResult::kVolumeRefused) {
    if (selected_) writer_.CloseUnfinished();
    return EndBlock(cmAbortBlock);
  }
  // The file stays as decoded, without the patch, its time stamp and attributes.
  if (result == PatchResult::kPastFileEnd) PackageReadError(parts_.reader.source);
  if (!selected_) return cmNextCommand;
  if (result == PatchResult::kRead) writer_.Patch(patch.offset, std::move(patch.bytes));
  writer_.Finish(record_.date_time, record_.attributes, RelativeFileName(walk_.subdir(), record_.name));
  return cmNextCommand;
}

}  // namespace korvant
