/*
 * Walks a package the way the installer reads it, without a screen, and hands what it finds to a
 * PackageVisitor. WalkPackage checks that the first volume's name is a DOS 8.3 name, maps its
 * directory as drive A, and lets Walker open and run the package; a FatalError thrown during the
 * run is turned into a WalkProblem. Walker reads the header, then block after block, either
 * through the visitor's own unpacking or through StreamWalk, whose subdirectory and file commands
 * come back to Walker as a StreamVisitor. Each step first records a context and a place, so any
 * failure names what was being read and where. After the last block, a further volume found on
 * disk counts as damage.
 */
#include "pack/commands/package_walk.h"

#include <memory>

#include "pack/commands/display_text.h"
#include "pack/writer/package_writer.h"
#include "package/block_header.h"
#include "codec/lzhuf_decoder.h"
#include "package/memory_unpack.h"
#include "package/package_header.h"
#include "package/package_input.h"
#include "package/package_reader.h"
#include "package/stream_walk.h"
#include "package/volumes.h"
#include "dos/fatal_error.h"
#include "startup/command_line.h"
#include "startup/message_package_prompts.h"
#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The head fields up to FontKind: version, OverallTotal, FontKind.
constexpr int32_t kHeadBytesToFontKind = 9;

std::string Hex(unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Only the low eight bits are used: 0xFE gives "FE".
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

class Walker : private StreamVisitor {
 public:
  Walker(const DriveMap& drives, ItemHandling items, PackageVisitor& visitor, WalkSummary& summary)
      : dos_(drives), items_(items), visitor_(visitor), summary_(summary) {
    // A visitor that supplies prompts replaces the no-screen prompts.
    if (UserPrompts* prompts = visitor.Prompts()) prompts_ = prompts;
  }

  // Opens the first volume; false when it cannot be opened.
  bool Open(const VolumeNaming& first_volume) {
    state_.volume = first_volume;
    state_.package_open = OpenPackageVolume(state_, dos_, VolumePath(state_.volume));
    return state_.package_open;
  }

  // False when damage was found (see problem()).
  bool Run() {
    if (!ReadHead()) return false;
    BlockOutcome outcome = BlockOutcome::kAnotherBlock;  // the first block follows the header
    while (outcome == BlockOutcome::kAnotherBlock) outcome = WalkBlock();
    if (outcome == BlockOutcome::kDamaged) return false;
    // The end is recorded first, because CheckNoFurtherVolume reports against it.
    summary_.end = Here();
    return CheckNoFurtherVolume();
  }

  const WalkProblem& problem() const { return problem_; }

  // The problem for a run-time error of the readers (or of a visitor writing a file),
  // reported with what was being read and where it began.
  WalkProblem ProblemOf(const FatalError& error) {
    std::string what = context_ + ": ";
    // A closed package file means the readers asked for a volume they did not find.
    if (!state_.package_file.is_open()) {
      what += MissingVolume();
    } else if (error.file() == VolumePath(state_.volume)) {
      what += "run-time error " + std::to_string(error.code()) + " (" + error.what() + ") at " + Here().ToString();
    } else {
      what += "run-time error " + std::to_string(error.code()) + " (" + error.what() + " " +
              DisplayText(error.file()) + ")";
    }
    return {context_place_, what};
  }

 private:
  enum class BlockOutcome { kAnotherBlock, kLastBlock, kDamaged };

  PackagePlace Here() { return PlaceAt(state_.volume.volume_no, state_.package_file.Position()); }

  // Builds the name of any volume from the current naming; for a volume past the current one, the
  // naming is first switched by LeaveFirstVolume.
  PackagePlace PlaceAt(int volume, int64_t offset) {
    VolumeNaming naming = state_.volume;
    if (volume > naming.volume_no) LeaveFirstVolume(naming);
    naming.volume_no = static_cast<uint8_t>(volume);
    std::string path = VolumePath(naming);
    std::size_t separator = path.rfind('\\');
    // Only the part after the last backslash, the file name, is kept.
    return {volume, Cp852ToUtf8(separator == std::string::npos ? path : path.substr(separator + 1)), offset};
  }

  // The volume the readers asked for and did not find.
  std::string MissingVolume() {
    PackagePlace wanted = PlaceAt(state_.volume.volume_no, 0);
    return "volume " + std::to_string(wanted.volume) + " (" + wanted.volume_file + ") is missing";
  }

  // What is being read, for the report of damage or of a run-time error.
  void SetContext(std::string context, const PackagePlace& place) {
    context_ = std::move(context);
    context_place_ = place;
  }

  bool Fail(const PackagePlace& place, const std::string& what) {
    problem_ = {place, context_ + ": " + what};
    return false;
  }

  bool ReadHead() {
    SetContext("package header", Here());
    uint8_t head[kHeadBytesToFontKind] = {};
    // The first nine bytes are read raw for the FontKind byte, then the file goes back to offset 0
    // so ReadPackageHead reads the header from its start; a shorter file passes 0 as FontKind.
    bool complete = state_.package_file.Read(head, kHeadBytesToFontKind) == kHeadBytesToFontKind;
    if (!state_.package_file.Seek(0)) PackageReadError(state_);
    ReadPackageHead(reader_, package_, messages_.font_kind);
    const PackageHeader& header = package_;
    // The version is checked before the rest of the header is read.
    if (!header.FormatKnown()) {
      return Fail(context_place_, "version \"" + DisplayText(std::string(header.version.data(), 4)) +
                                      "\" is not a package of this installer (its first byte must be \"3\")");
    }
    ReadPackageHeadTail(reader_, package_, state_, state_.background_picture_length);
    visitor_.Head(package_, state_, complete ? head[kHeadBytesToFontKind - 1] : 0);
    return true;
  }

  BlockOutcome WalkBlock() {
    // Blocks are numbered from 1, and the count rises before the header is read.
    int number = ++summary_.blocks;
    // ReadBlockHeader takes the next volume when fewer than four bytes are left in this one.
    PackagePlace place = RemainingInVolume(state_) < 4 ? PlaceAt(state_.volume.volume_no + 1, 0) : Here();
    SetContext("block " + std::to_string(number) + " header", place);
    // The carried values and the previous block's data are cleared before the next header is read
    // into them.
    ForgetCarriedValues();
    FreeBlockData(block_, messages_.block_texts);
    BlockHeaderSurroundings around{package_, messages_.block_texts, state_, state_.external_command};
    if (!ReadBlockHeader(reader_, block_, around)) {
      // With the file closed, the cause is a missing volume rather than a missing mark.
      Fail(place, state_.package_file.is_open() ? "no block mark (FE 20 FE 20) where the block begins"
                                                : MissingVolume());
      return BlockOutcome::kDamaged;
    }
    block_label_ = "block " + std::to_string(number) + " (" + DisplayText(block_.block_name.str()) + ")";
    visitor_.Block(number, place, {block_, messages_.block_texts, state_, package_});
    return visitor_.UnpacksBlockData() ? UnpackStream() : WalkStream();
  }

  BlockOutcome UnpackStream() {
    SetContext(block_label_ + " stream", Here());
    // Reset so that only the visitor's unpacking can ask for another block; if it stays false,
    // this block is the last.
    run_.more_blocks = false;
    std::string problem;
    UnpackParts parts{reader_, block_, run_, package_, {dos_, messages_, prompts_}};
    if (!visitor_.UnpackBlockData(parts, problem)) {
      Fail(context_place_, state_.package_file.is_open() ? problem : MissingVolume());
      return BlockOutcome::kDamaged;
    }
    bool another_block = run_.more_blocks;
    visitor_.BlockEnd(another_block);
    return another_block ? BlockOutcome::kAnotherBlock : BlockOutcome::kLastBlock;
  }

  // Values that the installer keeps from block to block (or takes only from the first
  // block that has one) are cleared, so that the visitor sees what this block brings.
  void ForgetCarriedValues() {
    block_.banner_text.clear();
    block_.output_file_data.clear();
    block_.dir_list_file.clear();
    state_.external_command.clear();
    state_.help_text.clear();
  }

  BlockOutcome WalkStream() {
    StreamWalk walk(state_, *this);
    while (true) {
      // The place is taken before each step, so a damaged command and the callbacks it triggers
      // all point at where the command begins.
      command_place_ = Here();
      SetContext(block_label_ + " stream", command_place_);
      switch (walk.Step()) {
        case StreamStep::kGoOn:
          break;
        case StreamStep::kPackageEnd:
          visitor_.BlockEnd(false);
          return BlockOutcome::kLastBlock;
        case StreamStep::kBlockEnd:
          visitor_.BlockEnd(true);
          return BlockOutcome::kAnotherBlock;
        case StreamStep::kDamaged:
          Fail(command_place_, "damaged command stream: bytes " + Hex(walk.command().marker) + " " +
                                   Hex(walk.command().code) + " where a command (FE and one of E, F, N, S) belongs");
          return BlockOutcome::kDamaged;
        // This case records no problem of its own; WalkFile, the callback that can return false,
        // records its problem before returning.
        case StreamStep::kStopped:
          return BlockOutcome::kDamaged;
      }
    }
  }

  // The stream's commands, as the walk reads them at command_place_.
  bool EnterSubdir(const std::string& name, const std::string& subdir) override {
    visitor_.EnterSubdir(name, subdir, command_place_);
    return true;
  }
  void LeaveSubdir(const std::string& subdir) override { visitor_.LeaveSubdir(subdir); }
  bool File(const FileRecord& record, const std::string& subdir) override {
    return WalkFile(record, subdir, command_place_);
  }

  bool WalkFile(const FileRecord& record, const std::string& subdir, const PackagePlace& place) {
    // The compressed length stays 0 until it is read on the next lines.
    WalkedFile file{record, RelativeFileName(subdir, record.name.str()), place, 0};
    SetContext(block_label_ + ", file " + DisplayText(file.relative_name), place);
    // The item begins here, at its compressed length, just after the file record.
    PackagePlace item_place = Here();
    file.compressed_length = ReadPackageLong(state_);
    // A negative unpacked length is blamed on the record's place; the other faults are blamed on
    // the item.
    switch (CheckItemLengths(file.compressed_length, record.length)) {
      case ItemLengthFault::kNegativeCompressed:
        return Fail(item_place, "negative compressed length " + std::to_string(file.compressed_length));
      case ItemLengthFault::kNegativeUnpacked:
        return Fail(place, "negative length " + std::to_string(record.length));
      case ItemLengthFault::kTooLong:
        return Fail(item_place, std::to_string(file.compressed_length) + " compressed bytes cannot unpack to " +
                                    std::to_string(record.length) + " bytes");
      case ItemLengthFault::kNone:
        break;
    }
    if (items_ == ItemHandling::kDecode) {
      // FileStart is called only when items are decoded, so a skipping walk never asks the visitor
      // for a sink.
      if (!DecodeItem(file, item_place, visitor_.FileStart(file))) return false;
    } else if (!SkipPackageBytes(reader_, file.compressed_length)) {
      return Fail(item_place, MissingVolume());
    }
    // A file counts only after its item was decoded or skipped in full.
    ++summary_.files;
    summary_.unpacked_bytes += record.length;
    PackagePlace patch_place = Here();
    PatchRecord patch;
    // A patch record follows every item; a read result other than kRead means no record, and the
    // visitor gets nullptr.
    PatchResult patch_result = ReadPatchRecord(reader_, record.length, patch);
    if (patch_result == PatchResult::kVolumeRefused) return Fail(patch_place, MissingVolume());
    if (patch_result == PatchResult::kPastFileEnd) {
      return Fail(patch_place, "patch record at offset " + std::to_string(patch.offset) +
                                   " outside the file of " + std::to_string(record.length) + " bytes");
    }
    visitor_.FileEnd(file, patch_result == PatchResult::kRead ? &patch : nullptr);
    return true;
  }

  bool DecodeItem(const WalkedFile& file, const PackagePlace& item_place, ItemSink* sink) {
    // The decoder is made on first use and reused for every later item.
    if (!decoder_) decoder_ = std::make_unique<LzhufDecoder>();
    // The installer's own rule: a file's item continues on the next volume once at most.
    PackageItemSource source(reader_, file.compressed_length, ItemSpan::kTwoVolumes);
    PackageItemHooks::Output output;
    // Without a sink, output stays empty and the decoded bytes are dropped.
    if (sink != nullptr) output = [sink](const uint8_t* data, std::size_t count) { sink->Write(data, count); };
    PackageItemHooks hooks(source, std::move(output));
    decoder_->DecodeItem(file.compressed_length, file.record.length, hooks);
    // SkipRest consumes whatever the decoder left unread, so the next read starts at the patch
    // record.
    if (!source.SkipRest() || source.aborted()) return Fail(item_place, MissingVolume());
    return true;
  }

  // The end of a volume between two commands ends the package; a further volume beside it
  // means that this one was cut short (or that an old volume lies about).
  bool CheckNoFurtherVolume() {
    VolumeNaming naming = state_.volume;
    LeaveFirstVolume(naming);
    ++naming.volume_no;
    // The volume number is eight bits, so after volume 255 it wraps to 0 and no further volume can
    // exist.
    if (naming.volume_no == 0) return true;
    // A next volume that cannot be opened means the package really ends here.
    if (!dos_.Open(VolumePath(naming), OpenMode::kReadOnly).is_open()) return true;
    SetContext(block_label_ + " stream", summary_.end);
    return Fail(summary_.end, "the package ends here, yet " + PlaceAt(naming.volume_no, 0).volume_file +
                                  " follows; " + summary_.end.volume_file + " may be cut short");
  }

  // The readers' pieces: the walk reads as the installer reads, without a screen.
  DosServices dos_;
  StartupState state_;
  Messages messages_;  // the default texts of the readers' troubles
  PackageHeader package_;
  BlockHeader block_;
  RunState run_;  // what an unpacking visitor advances
  NoScreenPrompts no_screen_prompts_;
  UserPrompts* prompts_ = &no_screen_prompts_;
  // Members are initialized in declaration order, so these two come after the messages, state, DOS
  // services and prompt pointer they are built from.
  MessagePackagePrompts package_prompts_{messages_, prompts_};
  PackageReader reader_{state_, dos_, package_prompts_};

  ItemHandling items_;
  PackageVisitor& visitor_;
  WalkSummary& summary_;
  std::unique_ptr<LzhufDecoder> decoder_;
  std::string context_;
  PackagePlace context_place_;
  std::string block_label_;
  PackagePlace command_place_;  // where the stream's current command begins
  WalkProblem problem_;
};

}  // namespace
std::string PackagePlace::ToString() const {
  return "volume " + std::to_string(volume) + " (" + volume_file + ") offset " + std::to_string(offset);
}

// Problems found before a volume is open carry no place, only their text.
std::string WalkProblem::ToString() const { return place ? place->ToString() + ": " + what : what; }

std::optional<WalkProblem> WalkPackage(const fs::path& first_volume, ItemHandling items, PackageVisitor& visitor,
                                       WalkSummary& summary) {
  std::string host_name = first_volume.filename().string();
  std::optional<std::string> dos_name = Utf8ToCp852(host_name);
  // When no volume name comes back even for one volume, the name cannot serve as the first volume.
  if (!dos_name || VolumeFileNames(*dos_name, 1).empty()) {
    return WalkProblem{std::nullopt, host_name + ": not a DOS file name of up to 8 + 3 characters"};
  }
  std::error_code error;
  fs::path directory = fs::absolute(first_volume, error).parent_path();
  DriveMap drives;
  drives.Map('A', directory);
  // The visitor gets the same drive map, so its own file access resolves against the package's
  // directory.
  visitor.MapDrives(drives);
  Walker walker(drives, items, visitor, summary);
  PathParts parts = SplitPath(*dos_name);
  // The walk always starts at volume 1 on drive A.
  if (!walker.Open(VolumeNaming{"A:", parts.name, parts.extension, 1})) {
    return WalkProblem{std::nullopt, first_volume.string() + ": cannot be opened"};
  }
  try {
    if (!walker.Run()) return walker.problem();
  } catch (const FatalError& error) {
    return walker.ProblemOf(error);
  }
  return std::nullopt;
}

}  // namespace korvant
