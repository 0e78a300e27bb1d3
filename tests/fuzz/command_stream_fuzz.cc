// The command stream with its items decoded, by the installer's own unpacking steps as
// `korvant-pack extract` runs them (no screen, every question answered as if the user gave
// up): after a sound package header and block header, any bytes as the block's stream
// write at most what the 48-times rule lets its items claim (plus the patch bytes, which
// the input carries too), write nothing beside the output drive, and end in a report, not
// a crash. The input is the stream; FE 'E' in it starts another block.

#include <filesystem>
#include <ostream>
#include <string>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_package.h"
#include "fuzz/fuzz_targets.h"
#include "pack/commands/pack_extract.h"
#include "package/command_stream.h"

namespace korvant::fuzz {
namespace {

namespace fs = std::filesystem;

// stream/pkg holds the package, stream/box the output drive "out": a name that led one or
// two levels above the drive would show up in box or stream.
const fs::path& StreamDir() {
  static const fs::path dir = [] {
    fs::path made = ScratchDir() / "stream";
    fs::create_directories(made / "pkg");
    fs::create_directories(made / "box");
    return made;
  }();
  return dir;
}

// Fails unless `dir` holds exactly the entries named.
void CheckOnly(const fs::path& dir, std::initializer_list<const char*> names, const char* what) {
  std::size_t found = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    bool named = false;
    for (const char* name : names) named = named || entry.path().filename() == name;
    FuzzCheck(named, what);
    ++found;
  }
  FuzzCheck(found <= names.size(), what);
}

// The bytes of the regular files below `dir`; a link there fails.
uintmax_t WrittenBytes(const fs::path& dir) {
  uintmax_t bytes = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    FuzzCheck(!entry.is_symlink(), "the unpacking makes no links");
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

}  // namespace

int FuzzCommandStream(const uint8_t* data, std::size_t size) {
  const fs::path& dir = StreamDir();
  std::string bytes = PlainPackageHeader(false) + PlainBlockHeader("B");
  bytes.append(reinterpret_cast<const char*>(data), size);
  WriteScratchFile(dir / "pkg" / "DATA1.PAK", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

  std::ostream nowhere(nullptr);
  const fs::path out = dir / "box" / "out";
  int code = ExtractPackage(dir / "pkg" / "DATA1.PAK", out, nowhere, nowhere);
  FuzzCheck(code == 0 || code == 1, "the extraction ends with 0 or 1");

  CheckOnly(dir, {"pkg", "box"}, "nothing is written beside the output drive");
  CheckOnly(dir / "pkg", {"DATA1.PAK"}, "nothing is written beside the package");
  CheckOnly(dir / "box", {"out"}, "nothing is written above the output drive");
  const uintmax_t most = static_cast<uintmax_t>(kMostUnpackedPerStreamByte + 1) * size;
  FuzzCheck(WrittenBytes(out) <= most, "no more output than the items and patches can carry");
  std::error_code ignored;
  fs::remove_all(out, ignored);
  return 0;
}

}  // namespace korvant::fuzz
