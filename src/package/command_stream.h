#pragma once
// The command stream of a block: two-byte commands (0xFE and a letter) after the block
// header that enter and leave subdirectories and carry the block's files. A file is a
// FileRecord, its compressed item and, optionally, a PatchRecord. The unpacking of a block
// and the packer's list, verify and extract commands read the stream through these
// functions; every read is strict (a short read is the fatal run-time error).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "package/package_reader.h"
#include "text/counted_string.h"

namespace korvant {


inline constexpr uint8_t kCommandMarker = 0xFE;
inline constexpr std::size_t kFileRecordBytes = 22;
inline constexpr std::size_t kSubDirCapacity = 67;

// A match codes at most 60 bytes in at least 10 bits (one for the length, nine for the
// distance), a literal one byte in at least one bit: an item can never unpack to more than
// six bytes per bit of its stream. A file record that claims more is damage, found before
// anything is decoded.
inline constexpr int64_t kMostUnpackedPerStreamByte = 6 * 8;

// What follows FE 'F'.
struct FileRecord {
  uint8_t attributes = 0;  // the DOS attributes the file receives at the end
  uint32_t date_time = 0;  // DOS packed: date in the high word, time in the low word
  int32_t length = 0;      // unpacked length of the file's item
  CountedString<12> name;
};

// Its mark, offset, count and up to 65535 bytes.
inline constexpr int64_t kLongestPatchRecord = 2 + 4 + 2 + 65535;

// Replaces bytes of a written file from `offset` on.
struct PatchRecord {
  int32_t offset = 0;
  std::string bytes;  // at most 65535
};

enum class BlockCommandKind : uint8_t {
  kEnterSubdir,  // FE 'S' and a counted name
  kLeaveSubdir,  // FE 'N'
  kFile,         // FE 'F' and its record; the compressed item follows
  kBlockEnd,     // FE 'E': another block follows
  kPackageEnd,   // the open volume ends between two commands: the package is complete
  kDamaged,      // any other pair of bytes
};

struct BlockCommand {
  BlockCommandKind kind = BlockCommandKind::kPackageEnd;
  std::string subdir_name;  // kEnterSubdir, as stored (up to 255 bytes)
  FileRecord file;          // kFile
  uint8_t marker = 0;       // the two bytes as read (not for kPackageEnd); the code byte is
  uint8_t code = 0;         // what the damaged-stream message shows, whichever byte was wrong
};

// The 22 bytes of a file record. A name length above 12 takes the 12 bytes the record has;
// the bytes past the length are ignored.
FileRecord ParseFileRecord(std::span<const uint8_t, kFileRecordBytes> bytes);

// What is wrong with the lengths of a compressed item, checked in this order.
enum class ItemLengthFault : uint8_t {
  kNone,
  kNegativeCompressed,  // its compressed length is below 0
  kNegativeUnpacked,    // its unpacked length is below 0
  kTooLong,             // more unpacked bytes than its compressed bytes can hold
};

// The one plausibility check of an item's lengths, before anything is decoded or skipped.
ItemLengthFault CheckItemLengths(int32_t compressed_length, int32_t unpacked_length);

// Reads the next command at the current position of the open volume, with the file record
// of FE 'F' and the name of FE 'S'. At the end of the volume nothing is read.
BlockCommand ReadBlockCommand(PackageSource& source);

enum class PatchResult : uint8_t {
  kNone,           // no patch record; the position is where it was
  kRead,           // `patch` holds it
  kVolumeRefused,  // the record continues on a volume the user did not give
  kPastFileEnd,    // damage: its offset is negative or lies past the end of the file;
                   // `patch.offset` holds it, its bytes are not read
};

// Reads the PatchRecord that may follow the compressed item of a file of `file_length`
// bytes. None is looked for at the end of a volume; a record whose mark ends a volume, or
// whose bytes run past its end, continues on the next one. A patch may begin at the file's
// end (it grows the file), never beyond it.
PatchResult ReadPatchRecord(PackageReader& reader, int32_t file_length, PatchRecord& patch);

// The current subdirectory after FE 'S' with `name`: the two joined with a backslash,
// without leading backslashes, cut to 67 characters.
std::string EnterSubdirPath(std::string_view subdir, std::string_view name);

// The current subdirectory after FE 'N': its last component removed (A\B\C gives A\B, a
// single name gives the empty string, and the empty string stays empty).
std::string LeaveSubdirPath(std::string_view subdir);

// A file's name relative to the target directory: the subdirectory and the record's name
// joined with a backslash, without leading backslashes.
std::string RelativeFileName(std::string_view subdir, std::string_view name);

// True for a name from the package that would lead out of the directory it is meant for:
// one with a ".." component (at "\" or "/") or a drive (any ":"). Such names are refused.
bool LeavesTargetDir(std::string_view name);

}  // namespace korvant
