#pragma once
// A block's command stream read ahead of the unpacking steps, so that the items of the files
// to come are decoded on other processors while the current file is written. The steps take
// the commands in their order and carry them out as if they had just read them: nothing the
// user sees (a directory made, a file created, a message, a question) comes earlier.
//
// Only what lies whole in the open volume is read ahead, and nothing after the stream's end:
// a file whose item or patch record reaches to the end of the volume, whose item is large
// (more than kLargestItemAhead bytes, packed or unpacked), or that the steps must read
// themselves for any other reason ends the reading ahead after its record; the steps then
// read the rest from the package (asking for the next diskette there) and decode a large
// item themselves, as they do without reading ahead. Whatever fails while it is read ahead
// (a read error, lengths that are damage) is kept and thrown when the steps come to it.
//
// Memory stays bounded: per decoding worker, at most kItemsAheadPerWorker items and
// kBytesAheadPerWorker bytes (their decoded bytes and their compressed ones) are held.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codec/decode_workers.h"
#include "package/command_stream.h"
#include "package/named_entry.h"
#include "package/package_reader.h"

namespace korvant {

inline constexpr int32_t kLargestItemAhead = 1 << 20;
// Small files need a long line: with a few items of 4 KiB ahead, a worker waits for the
// steps as often as they wait for it, and the block takes nearly as long as on one thread.
inline constexpr std::size_t kItemsAheadPerWorker = 16;
inline constexpr int64_t kBytesAheadPerWorker = 4 << 20;
// Subdirectory commands and files left out count here too.
inline constexpr std::size_t kCommandsAheadPerWorker = 64;

// One command as it was read ahead, with what belongs to it.
struct AheadCommand {
  // How far it was read; the rest is still in the package.
  enum class Read : uint8_t {
    kNothing,  // reading the command failed
    kCommand,  // the command; a file's item and patch record are still to be read
    kItem,     // a file's record and item; its patch record is still to be read
    kWhole,    // everything up to the next command
  };
  Read read = Read::kNothing;
  // Reading the part after `read` failed: to be thrown when the steps come to that part.
  std::exception_ptr failure;
  BlockCommand command;
  // A file's item, once read: handed to the decoders, or its compressed bytes kept here.
  int32_t compressed_length = 0;
  bool decoding = false;
  std::vector<uint8_t> stream;
  // A file's patch record, once read.
  PatchResult patch_result = PatchResult::kNone;
  PatchRecord patch;
};

class StreamReadAhead {
 public:
  // Decodes with `workers` threads beside the steps' own.
  StreamReadAhead(PackageReader& reader, int workers);

  // Reads commands ahead as far as the bounds allow. To be called between two commands of
  // the steps, when they have read everything of the commands taken; `subdir` and
  // `selection` are the steps' current subdirectory and the block's file selection then
  // (the items of the files the selection will leave out are not decoded).
  void ReadAhead(const std::string& subdir, const std::optional<StringList>& selection);
  // The next command read ahead, if one is waiting.
  std::optional<AheadCommand> Take();

  // The decoded bytes of the item of `file`, a file taken that is `decoding`.
  std::span<const uint8_t> Decoded();
  // The steps are done with the item of `file`, a file taken: its decoded bytes go.
  void ItemDone(const AheadCommand& file);

 private:
  bool MayReadMore();
  AheadCommand ReadCommand();
  // The file's item and patch record, as far as they may be read ahead.
  void ReadItem(AheadCommand& file);
  void ReadPatch(AheadCommand& file);
  // Whether the steps write the file: the selection, followed as the steps will follow it.
  bool Selected(const std::string& name);

  PackageReader& reader_;
  int workers_;
  // The subdirectory and the selection as the steps will have them after the command read
  // last: taken from the steps whenever nothing waits, then followed command by command.
  std::string subdir_;
  std::optional<StringList> selection_;
  bool ended_ = false;  // nothing more is to be read ahead in this block
  std::deque<AheadCommand> ahead_;
  int64_t kept_bytes_ = 0;  // compressed bytes kept in `ahead_`
  DecodeWorkers decoders_;
};

}  // namespace korvant
