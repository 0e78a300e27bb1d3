/*
 * Reads a block's commands ahead of the unpacking steps into a queue. ReadAhead loops while
 * MayReadMore allows; each ReadCommand reads one command and follows subdirectory changes. For a
 * file, it reads the item, handing selected items to DecodeWorkers and keeping the others'
 * compressed bytes, then the patch record. A command not read to kWhole, an end, damage or a
 * caught failure stops reading ahead, and the failure is stored in the command. Take hands
 * commands out in order, while Decoded and ItemDone serve and drop the first decoded item, so
 * taken files must be finished in the order read.
 */
#include "engine/stream_read_ahead.h"

#include "engine/selection.h"
#include "package/package_input.h"

namespace korvant {
namespace {

// FE 'S' with the longest name.
constexpr int64_t kLongestCommand = 2 + 1 + 255;

// The bytes left in the open volume; -1 when the host cannot tell (the steps then meet the
// error themselves).
int64_t Remaining(PackageSource& source) {
  int64_t position = source.package_file.Position();
  int64_t size = source.package_file.Size();
  // A failing position or size gives -1, which stops both MayReadMore and ReadItem.
  return position < 0 || size < 0 ? -1 : size - position;
}

}  // namespace

StreamReadAhead::StreamReadAhead(PackageReader& reader, int workers)
    : reader_(reader), workers_(workers), decoders_(workers) {}

void StreamReadAhead::ReadAhead(const std::string& subdir, const std::optional<StringList>& selection) {
  while (MayReadMore()) {
    // Subdir and selection are copied from the steps only when the queue is empty. Otherwise the
    // copies already reflect the waiting commands that the steps have not yet carried out.
    if (ahead_.empty()) {
      subdir_ = subdir;
      selection_ = selection;
    }
    ahead_.push_back(ReadCommand());
  }
}

bool StreamReadAhead::MayReadMore() {
  // A file stopped at kCommand or kItem leaves its rest in the package for the steps, so nothing
  // after it may be read.
  if (ended_ || (!ahead_.empty() && ahead_.back().read != AheadCommand::Read::kWhole)) return false;
  auto workers = static_cast<std::size_t>(workers_);
  // Example: with 4 workers, at most 64 items decoding, 16 MiB of decoded and kept bytes, and 256
  // queued commands.
  return decoders_.items() < kItemsAheadPerWorker * workers &&
         decoders_.bytes() + kept_bytes_ < kBytesAheadPerWorker * workers_ &&
         ahead_.size() < kCommandsAheadPerWorker * workers && Remaining(reader_.source) >= kLongestCommand;
}

AheadCommand StreamReadAhead::ReadCommand() {
  AheadCommand ahead;
  try {
    ahead.command = ReadBlockCommand(reader_.source);
    ahead.read = AheadCommand::Read::kCommand;
    switch (ahead.command.kind) {
      case BlockCommandKind::kFile:
        ReadItem(ahead);
        return ahead;
      case BlockCommandKind::kEnterSubdir:
        subdir_ = EnterSubdirPath(subdir_, ahead.command.subdir_name);
        break;
      case BlockCommandKind::kLeaveSubdir:
        subdir_ = LeaveSubdirPath(subdir_);
        break;
      case BlockCommandKind::kBlockEnd:
      case BlockCommandKind::kPackageEnd:
      case BlockCommandKind::kDamaged:
        ended_ = true;  // what follows is no longer the block's stream
        break;
    }
    ahead.read = AheadCommand::Read::kWhole;
  } catch (...) {
    // The position in the package is lost: nothing more is read ahead.
    ahead.failure = std::current_exception();
    ended_ = true;
  }
  return ahead;
}

void StreamReadAhead::ReadItem(AheadCommand& file) {
  const FileRecord& record = file.command.file;
  // Selection is checked before any size test, so a matched entry without wildcards leaves the
  // copied list just as it will leave the steps' list.
  const bool selected = Selected(RelativeFileName(subdir_, record.name.str()));
  PackageSource& source = reader_.source;
  // A file known to be large, or too few bytes for the length field, stays at kCommand: the steps
  // read the item themselves.
  if (record.length > kLargestItemAhead || Remaining(source) < 4) return;
  int32_t compressed_length = ReadPackageLong(source);
  // Damage throws here and is stored by ReadCommand as the failure, with read still at kCommand.
  if (CheckItemLengths(compressed_length, record.length) != ItemLengthFault::kNone) PackageReadError(source);
  if (compressed_length > kLargestItemAhead || compressed_length > Remaining(source)) {
    SeekPackage(source, -4);  // the steps read the item from its length on
    return;
  }
  file.compressed_length = compressed_length;
  std::vector<uint8_t> stream(static_cast<std::size_t>(compressed_length));
  ReadPackageBytes(source, stream.data(), compressed_length);
  if (selected) {
    // Only selected items are decoded; the others keep their compressed bytes, counted in
    // kept_bytes_ against the byte bound.
    decoders_.Add(std::move(stream), record.length);
    file.decoding = true;
  } else {
    kept_bytes_ += compressed_length;
    file.stream = std::move(stream);
  }
  file.read = AheadCommand::Read::kItem;
  ReadPatch(file);
}

void StreamReadAhead::ReadPatch(AheadCommand& file) {
  PackageSource& source = reader_.source;
  int64_t remaining = Remaining(source);
  // The next command is peeked at only near the volume's end, where a patch record may continue on
  // the next volume.
  if (remaining > 0 && remaining < kLongestPatchRecord) {
    // A patch record here may continue on the next volume: the steps read it, asking for
    // the diskette.
    if (remaining < 2) return;
    uint8_t mark[2];
    ReadPackageBytes(source, mark, 2);
    SeekPackage(source, -2);
    // A patch command here leaves read at kItem, which ends the reading ahead so the steps read
    // the record.
    if (mark[0] == kCommandMarker && mark[1] == 'I') return;
  }
  file.patch_result = ReadPatchRecord(reader_, file.command.file.length, file.patch);
  // A patch reaching past the file's end is damage, stored as this command's failure.
  if (file.patch_result == PatchResult::kPastFileEnd) PackageReadError(source);
  file.read = AheadCommand::Read::kWhole;
}

bool StreamReadAhead::Selected(const std::string& name) {
  return !selection_ || MatchSelection(name, *selection_);
}

std::optional<AheadCommand> StreamReadAhead::Take() {
  if (ahead_.empty()) return std::nullopt;
  AheadCommand command = std::move(ahead_.front());
  ahead_.pop_front();
  // Only files left out carry a stream, so this undoes exactly what ReadItem added to kept_bytes_.
  kept_bytes_ -= static_cast<int64_t>(command.stream.size());
  return command;
}

std::span<const uint8_t> StreamReadAhead::Decoded() { return decoders_.First(); }

void StreamReadAhead::ItemDone(const AheadCommand& file) {
  // Decoded items are queued in read order, so dropping the first matches this file only when
  // taken files are finished in order.
  if (file.decoding) decoders_.DropFirst();
}

}  // namespace korvant
