// The block header reader: after a sound package header, any bytes as block headers give
// blocks read whole, a refused wrong block mark, or run-time error 100 where the data ends
// too early. A header read whole leaves the position within the volume and a target
// directory derived within its capacity. The first input byte chooses the package version
// (bit 0: "3.00", older fields absent) and whether a default drive was chosen (bit 1); the
// rest follows the package header.

#include <string>

#include "fuzz/fuzz_package.h"
#include "fuzz/fuzz_targets.h"
#include "package/block_header.h"

namespace korvant::fuzz {

int FuzzBlockHeader(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string bytes = PlainPackageHeader(data[0] & 1);
  bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
  ScratchPackage scratch(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  FuzzCheck(ReadsWithNamedErrors([&] { scratch.ReadHeader(); }), "the plain package header is read");

  // One earlier block that a directory reference "{BASE}..." can name.
  BlockLog log{NamedEntry("BASE", 1)};
  log[0].dir = "C:\\BASE";
  BlockHeader block;
  BlockMessageTexts texts;
  const char default_drive = data[0] & 2 ? 'D' : ' ';
  BlockHeaderSurroundings around{scratch.package, texts, scratch.startup, scratch.startup.external_command,
                                 &log, default_drive};
  // Later blocks carry values that only the first of the run sets: read a few in a row.
  for (int blocks = 0; blocks < 3; ++blocks) {
    bool read_whole = false;
    ReadsWithNamedErrors([&] { read_whole = ReadBlockHeader(scratch.reader, block, around); });
    if (!read_whole) break;
    FuzzCheck(scratch.startup.package_file.Position() <= scratch.startup.package_file.Size(),
              "a block header ends within the volume");
    FuzzCheck(block.target_dir.size() <= 67, "the target directory fits 67 characters");
    for (const HeaderNameList* list : {&block.additional_files, &block.upgrade_files, &block.conflict_files,
                                       &block.delete_files}) {
      FuzzCheck(!*list || !(*list)->empty(), "a list the package stores has at least one name");
    }
    FreeBlockData(block, texts);
  }
  return 0;
}

}  // namespace korvant::fuzz
