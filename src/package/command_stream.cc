/*
 * Decodes a block's command stream: two-byte commands, 22-byte file records and optional patch
 * records, plus the subdirectory path kept while walking the stream. Only patch records are
 * continued onto a following volume here, through ContinueOnNextVolume. ReadPatchRecord rewinds
 * when no patch follows, so that the next ReadBlockCommand sees those bytes.
 */
#include "package/command_stream.h"

#include <algorithm>

#include "package/package_input.h"
#include "package/volumes.h"
#include "text/strings.h"

namespace korvant {
namespace {

// The attributes (1), date and time (4) and length (4) come before the name's length byte; the
// name fills the last 12 bytes.
constexpr std::size_t kRecordNameOffset = 9;
constexpr std::size_t kRecordNameCapacity = kFileRecordBytes - kRecordNameOffset - 1;

uint32_t LittleEndian32(std::span<const uint8_t> bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool AtVolumeEnd(PackageSource& source) { return RemainingInVolume(source) <= 0; }

// A patch record's bytes may continue on the next volume, more than once if they must.
bool ReadPatchBytes(PackageReader& reader, std::string& bytes) {
  PackageSource& state = reader.source;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // With 100 bytes needed and 30 left in the volume, 30 are read, the next volume is opened, and
    // the other 70 follow.
    if (AtVolumeEnd(state) && !ContinueOnNextVolume(reader)) return false;
    auto piece = static_cast<int32_t>(
        std::min<int64_t>(RemainingInVolume(state), static_cast<int64_t>(bytes.size() - done)));
    ReadPackageBytes(state, bytes.data() + done, piece);
    done += static_cast<std::size_t>(piece);
  }
  return true;
}

}  // namespace

FileRecord ParseFileRecord(std::span<const uint8_t, kFileRecordBytes> bytes) {
  FileRecord record;
  record.attributes = bytes[0];
  record.date_time = LittleEndian32(bytes.subspan(1, 4));
  record.length = static_cast<int32_t>(LittleEndian32(bytes.subspan(5, 4)));
  // A length byte of 200 is cut to 12, so the view never leaves the record.
  std::size_t name_length = std::min<std::size_t>(bytes[kRecordNameOffset], kRecordNameCapacity);
  record.name = std::string_view(reinterpret_cast<const char*>(bytes.data()) + kRecordNameOffset + 1, name_length);
  return record;
}

ItemLengthFault CheckItemLengths(int32_t compressed_length, int32_t unpacked_length) {
  if (compressed_length < 0) return ItemLengthFault::kNegativeCompressed;
  if (unpacked_length < 0) return ItemLengthFault::kNegativeUnpacked;
  // The factor is 64-bit, so the product cannot overflow; 10 compressed bytes allow at most 480
  // unpacked.
  if (unpacked_length > kMostUnpackedPerStreamByte * compressed_length) return ItemLengthFault::kTooLong;
  return ItemLengthFault::kNone;
}

BlockCommand ReadBlockCommand(PackageSource& state) {
  BlockCommand command;
  // The result keeps its default kind, kPackageEnd, with marker and code 0.
  if (AtVolumeEnd(state)) return command;
  uint8_t pair[2];
  ReadPackageBytes(state, pair, 2);
  command.marker = pair[0];
  command.code = pair[1];
  // Set before the checks, so a wrong marker or an unknown letter leaves the command damaged, with
  // both bytes kept for the message.
  command.kind = BlockCommandKind::kDamaged;
  if (command.marker != kCommandMarker) return command;
  switch (command.code) {
    case 'S':
      command.kind = BlockCommandKind::kEnterSubdir;
      command.subdir_name = ReadCountedString(state, 255);
      break;
    case 'N':
      command.kind = BlockCommandKind::kLeaveSubdir;
      break;
    case 'F': {
      uint8_t record[kFileRecordBytes];
      ReadPackageBytes(state, record, kFileRecordBytes);
      command.kind = BlockCommandKind::kFile;
      command.file = ParseFileRecord(record);
      break;
    }
    case 'E':
      command.kind = BlockCommandKind::kBlockEnd;
      break;
    default:
      break;
  }
  return command;
}

PatchResult ReadPatchRecord(PackageReader& reader, int32_t file_length, PatchRecord& patch) {
  PackageSource& state = reader.source;
  if (AtVolumeEnd(state)) return PatchResult::kNone;
  uint8_t mark[2];
  ReadPackageBytes(state, mark, 2);
  if (mark[0] != kCommandMarker || mark[1] != 'I') {
    // The two bytes are given back so that the next ReadBlockCommand reads them as a command.
    SeekPackage(state, -2);
    return PatchResult::kNone;
  }
  // A mark that ends the volume leaves the offset and the count on the next one.
  if (AtVolumeEnd(state) && !ContinueOnNextVolume(reader)) return PatchResult::kVolumeRefused;
  patch.offset = ReadPackageLong(state);
  uint16_t count = ReadPackageWord(state);
  // Written, such a patch would leave a file as large as the offset says (gigabytes).
  if (patch.offset < 0 || patch.offset > file_length) return PatchResult::kPastFileEnd;
  // Only a patch whose offset passed the check has its bytes read; an offset equal to file_length
  // appends to the file.
  patch.bytes.assign(count, '\0');
  if (!ReadPatchBytes(reader, patch.bytes)) return PatchResult::kVolumeRefused;
  return PatchResult::kRead;
}

std::string EnterSubdirPath(std::string_view subdir, std::string_view name) {
  return CutTo(RelativeFileName(subdir, name), kSubDirCapacity);
}

std::string LeaveSubdirPath(std::string_view subdir) {
  if (subdir.empty()) return std::string();
  // The last character goes in any case, so that a trailing backslash counts as part of
  // the last component.
  subdir.remove_suffix(1);
  while (!subdir.empty() && subdir.back() != '\\') subdir.remove_suffix(1);
  // "A\B\C" has become "A\B\" by this point, and dropping the backslash gives "A\B"; "ABC" is
  // already empty.
  if (!subdir.empty()) subdir.remove_suffix(1);
  return std::string(subdir);
}

std::string RelativeFileName(std::string_view subdir, std::string_view name) {
  std::string joined(subdir);
  joined += '\\';
  joined += name;
  // With an empty subdirectory the join gives "\NAME", which the trim turns into "NAME".
  return TrimLeft('\\', joined);
}

bool LeavesTargetDir(std::string_view name) {
  if (name.find(':') != std::string_view::npos) return true;
  while (true) {
    std::size_t separator = name.find_first_of("\\/");
    // With no separator, substr takes the rest, so the last component is checked too: "A/../B" is
    // caught at its second component, while "..x" is not.
    if (name.substr(0, separator) == "..") return true;
    if (separator == std::string_view::npos) return false;
    name.remove_prefix(separator + 1);
  }
}

}  // namespace korvant
