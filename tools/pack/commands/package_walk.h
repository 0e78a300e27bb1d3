#pragma once
// Walks over a whole package with the installer's own readers: the header, then every
// block's header and command stream, across volumes, to the end of the last volume. A
// visitor sees each part as it is read and may take the decoded bytes of each file. The
// walk stops at the first damage and says where it found it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "dos/drive_map.h"
#include "engine/unpack_parts.h"
#include "package/block_header.h"
#include "package/command_stream.h"
#include "package/package_header.h"
#include "startup/messages.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"

namespace korvant {

// A place in the package: a volume and an offset in its file.
struct PackagePlace {
  int volume = 1;
  std::string volume_file;  // the volume's file name, UTF-8
  int64_t offset = 0;

  // "volume 2 (SETUP2.PAK) offset 1234"
  std::string ToString() const;
};

struct WalkedFile {
  FileRecord record;
  std::string relative_name;  // code page 852, below the block's directory
  PackagePlace place;         // where its FE 'F' is
  int32_t compressed_length = 0;
};

// Takes the decoded bytes of one file, piece by piece.
class ItemSink {
 public:
  virtual ~ItemSink() = default;
  virtual void Write(const uint8_t* data, std::size_t count) = 0;
};

// A block header as the readers left it, with what it reaches beyond the block state.
struct WalkedBlock {
  const BlockHeader& header;
  const BlockMessageTexts& texts;  // the block's own message texts
  const StartupState& state;       // the help text and the external command so far
  const PackageHeader& package;    // its help options are the block header's
};

class PackageVisitor {
 public:
  virtual ~PackageVisitor() = default;
  // The package header has been read; `font_kind` as stored (the installer drops a font it
  // cannot load).
  // `state` holds what the header brought besides its own fields (the help text, the
  // picture's packed length).
  virtual void Head(const PackageHeader& /*header*/, const StartupState& /*state*/, uint8_t /*font_kind*/) {}
  // A block header has been read. Only what the block itself brings is there: the texts and
  // values kept from earlier blocks are cleared first.
  virtual void Block(int /*number*/, const PackagePlace& /*place*/, const WalkedBlock& /*block*/) {}
  // FE 'S' at `place` (`subdir` is the current subdirectory afterwards) and FE 'N'.
  virtual void EnterSubdir(const std::string& /*name*/, const std::string& /*subdir*/,
                           const PackagePlace& /*place*/) {}
  virtual void LeaveSubdir(const std::string& /*subdir*/) {}
  // A file begins; returns where its decoded bytes go (nullptr: nowhere). Asked only when
  // the walk decodes the items.
  virtual ItemSink* FileStart(const WalkedFile& /*file*/) { return nullptr; }
  // The file's item and patch record (nullptr when it has none) have been read.
  virtual void FileEnd(const WalkedFile& /*file*/, const PatchRecord* /*patch*/) {}
  // The block's stream ended: with FE 'E' (another block follows) or with the package.
  virtual void BlockEnd(bool /*another_block_follows*/) {}

  // A visitor that unpacks the blocks' data itself says so here: the walk then hands each
  // block's stream to UnpackBlockData instead of reading it (the subdirectory and file
  // calls above do not come), and takes MoreBlocks from the run state afterwards.
  virtual bool UnpacksBlockData() const { return false; }
  // Unpacks the current block's data from where its header ended; false, with `problem`
  // saying why, when the block could not be unpacked completely.
  virtual bool UnpackBlockData(const UnpackParts& /*parts*/, std::string& /*problem*/) { return true; }
  // The prompts the walk's readers and steps tell the user through; none: nothing is shown
  // and every question is answered as if the user gave up.
  virtual UserPrompts* Prompts() { return nullptr; }
  // Drives that the walk's DOS services map besides A: (the package's directory).
  virtual void MapDrives(DriveMap& /*drives*/) {}
};

enum class ItemHandling {
  kSkip,    // step over the compressed bytes, as the installer does for a file it leaves out
  kDecode,  // decode every item
};

struct WalkProblem {
  std::optional<PackagePlace> place;  // where the damaged part begins; none before opening
  std::string what;

  // "PLACE: WHAT" or just WHAT.
  std::string ToString() const;
};

struct WalkSummary {
  int blocks = 0;
  int files = 0;
  int64_t unpacked_bytes = 0;
  PackagePlace end;  // where the package ended
};

// Opens the package whose first volume is the host file `first_volume` (a DOS name of up to
// 8 + 3 characters; the later volumes lie beside it, named as the installer looks for them)
// and walks over it. Returns the first problem, or nothing when the package was read to its
// end; `summary` counts what was read in any case.
std::optional<WalkProblem> WalkPackage(const std::filesystem::path& first_volume, ItemHandling items,
                                       PackageVisitor& visitor, WalkSummary& summary);

}  // namespace korvant
