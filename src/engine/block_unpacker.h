#pragma once
// The unpacking of one block's data, one step at a time: the additional files, then the
// block's command stream with its subdirectories and files. Each step returns the command
// of the next one; RunToEnd is the one loop that carries them out, with the block's display
// (the progress dialog, the packer's report) or with none.
//
// A file takes three steps: OpenFile creates it (after asking the scenario's selection),
// FileData decodes its item into it (or steps over the item of a file that is left out),
// FileTrailer applies its patch record and sets its time stamp, then its attributes.
// Every file, written or left out, adds (length div 4096 + 1) x 4096 to OverallDone and its
// length to the block's done bytes.
//
// The host's side of the files runs behind the decoding (output_writer.h). The steps catch
// up with it before they use the DOS services or the prompts themselves, near the end of a
// volume (where the next diskette may be asked for), when a run-time error leaves them, and
// when the block ends or is aborted: the user never sees a question or a message while a
// file is not yet as far as it was decoded.
//
// With more than one job (PackageSource::unpack_jobs), the stream is read ahead of the steps
// and the items of the files to come are decoded on threads of their own
// (stream_read_ahead.h); the steps take the decoded bytes in their turn and go on exactly as
// with one decoder, so that the files, the displays, the questions and the messages are the
// same. What was decoded ahead of a block that ends early is dropped, never written.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/output_writer.h"
#include "engine/stream_read_ahead.h"
#include "startup/unpack_display.h"
#include "views/commands.h"  // the steps: cmNextCommand ... cmBlockEnd
#include "engine/unpack_parts.h"
#include "package/command_stream.h"
#include "package/stream_walk.h"
#include "text/counted_string.h"

namespace korvant {

class LzhufDecoder;

class BlockUnpacker : private StreamVisitor {
 public:
  // `display` is nullptr when nothing is shown: then the user is never asked to stop.
  BlockUnpacker(const UnpackParts& parts, UnpackDisplay* display = nullptr);
  ~BlockUnpacker() override;
  BlockUnpacker(const BlockUnpacker&) = delete;
  BlockUnpacker& operator=(const BlockUnpacker&) = delete;

  // The first command: the additional files when the block has some, else the stream.
  Command FirstCommand() const;
  // Carries out the step of `command` and returns the next command; an ending (cmBlockEnd,
  // cmAbortBlock) has no step and comes back as it is.
  Command Carry(Command command);
  // Begins the display, then carries out all steps from the first: cmBlockEnd, or
  // cmAbortBlock when the user stopped the installation (also by cancelling the display
  // before the first step), a volume was refused, a file could not be made or the stream
  // is damaged.
  Command RunToEnd();

  // The steps one by one.
  Command NextCommand();
  Command CopyAdditional();
  Command OpenFile();
  Command FileData();
  Command FileTrailer();

  const BlockHeader& block() const { return parts_.block; }
  const std::string& subdir() const { return walk_.subdir(); }
  int32_t block_done() const { return block_done_; }

 private:
  class FileHooks;

  Command CarryStep(Command command);
  // Waits until the writer has done what was handed over and tells the display of the files
  // finished. A failure of the writer is reported now: a file that could not be made ends
  // the block with its message (false), a failed write is the run-time error.
  bool CatchUp();
  // CatchUp before a read of `bytes` from the package that may reach the end of the volume.
  bool CatchUpNearVolumeEnd(int64_t bytes);
  // The block ends with `ending` once the writer has caught up.
  Command EndBlock(Command ending);
  void ReportFinishedFiles();

  // The next command: read ahead, or read from the package now.
  StreamStep WalkOn();
  // FileData and FileTrailer for a file whose item was read ahead.
  Command AheadFileData();
  // Hands the decoded bytes to WriteOutput piece by piece, as the decoder hands them over,
  // until the pass is stopped.
  void DeliverDecoded(std::span<const uint8_t> decoded);
  // The user stopped the pass, or the writer failed.
  bool PassStopped() const { return pass_aborted_ || writer_.failed(); }

  // The stream's commands as the walk reads them: a subdirectory is made at once, a file
  // waits for its steps.
  bool EnterSubdir(const std::string& name, const std::string& subdir) override;
  bool File(const FileRecord& record, const std::string& subdir) override;
  void ShowOpenedFile();
  Command CannotCreate(const std::string& path);
  // Takes decoded bytes into the output file and shows how far it is.
  void WriteOutput(const uint8_t* data, std::size_t count);
  // Hands what waits in pending_output_ to the writer.
  void FlushOutput();
  // True when the user confirmed that the installation stops.
  bool ConfirmAbort();
  void ShowFileLine(std::string text);
  void CopyOneAdditional(const std::string& entry);

  UnpackParts parts_;
  UnpackDisplay* display_;
  std::unique_ptr<LzhufDecoder> decoder_;
  StreamWalk walk_;
  // Only with more than one job.
  std::unique_ptr<StreamReadAhead> read_ahead_;
  // The command being carried out, when it was read ahead.
  std::optional<AheadCommand> ahead_;

  FileRecord record_;          // of the current file
  bool selected_ = false;      // the current file is written
  bool pass_aborted_ = false;  // the user stopped the current file's data
  CountedString<12> current_name_;  // the last file shown
  std::string out_path_;
  OutputWriter writer_;
  static constexpr std::size_t kOutputBufferSize = 64 * 1024;
  // Decoded bytes not yet handed to the writer: the decoder hands over small pieces, the
  // host takes large writes far more cheaply. Empty whenever a step ends.
  std::vector<uint8_t> pending_output_;
  int32_t block_done_ = 0;
  int32_t delivered_ = 0;
  int32_t unpacked_length_ = 0;
  int last_file_percent_ = 0;
  int last_block_percent_ = 0;
  std::string history_;
  std::string file_line_;
};

}  // namespace korvant
