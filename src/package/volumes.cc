#include "package/volumes.h"

#include "package/command_stream.h"
#include "package/package_checksums.h"
#include "package/package_input.h"
#include "package/stream_walk.h"
#include "package/wrapping_count.h"
#include "dos/fatal_error.h"

namespace korvant {
namespace {

// Shows the wait notice for as long as it lives.
class WaitNotice {
 public:
  explicit WaitNotice(PackagePrompts& prompts) : prompts_(prompts) { prompts_.ShowWaitNotice(); }
  ~WaitNotice() { prompts_.HideWaitNotice(); }
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

 private:
  PackagePrompts& prompts_;
};

bool NavigationError(PackagePrompts& prompts) {
  prompts.ReportDamagedStream();
  return false;
}

// Steps over each file's item and patch record; a damaged length or a refused volume stops.
class FileSkipper : public StreamVisitor {
 public:
  explicit FileSkipper(PackageReader& reader) : reader_(reader) {}

  bool File(const FileRecord& record, const std::string&) override {
    PackageSource& source = reader_.source;
    int32_t compressed_length = ReadPackageLong(source);
    // Nothing is decoded: only a length that would walk backwards is damage here.
    if (CheckItemLengths(compressed_length, record.length) == ItemLengthFault::kNegativeCompressed) {
      return NavigationError(reader_.prompts);
    }
    if (!SkipPackageBytes(reader_, compressed_length)) return false;
    PatchRecord patch;
    switch (ReadPatchRecord(reader_, record.length, patch)) {
      case PatchResult::kVolumeRefused:
        return false;
      case PatchResult::kPastFileEnd:
        PackageReadError(source);
      case PatchResult::kNone:
      case PatchResult::kRead:
        break;
    }
    return true;
  }

 private:
  PackageReader& reader_;
};

}  // namespace

bool InsertVolume(PackageReader& reader, uint8_t n) {
  PackageSource& source = reader.source;
  // Volume numbers are 8-bit: after the 255th there is none, and counting on would start
  // again at the first (a walk over empty volume files could then go round for ever).
  if (n == 0) return false;
  if (source.package_file.is_open() && !source.package_file.Close()) {
    ThrowFatal(kRtDiskRead, "cannot close", VolumePath(source.volume));
  }
  LeaveFirstVolume(source.volume);
  source.volume.volume_no = n;
  std::string path = VolumePath(source.volume);
  bool opened = OpenPackageVolume(source, reader.dos, path);
  while (!opened) {
    reader.prompts.AskForDiskette(n);
    opened = OpenPackageVolume(source, reader.dos, path);
    if (!opened && !reader.prompts.RetryDiskette(n)) return false;
  }
  CheckOpenedVolume(reader);
  return true;
}

void ShortVolumeError(PackageSource& source) {
  ThrowFatal(kRtDiskRead, "volume cut short", VolumePath(source.volume));
}

bool ContinueOnNextVolume(PackageReader& reader) {
  PackageSource& source = reader.source;
  if (!InsertVolume(reader, source.volume.volume_no + 1)) return false;
  if (RemainingInVolume(source) <= 0) ShortVolumeError(source);
  return true;
}

bool SkipPackageBytes(PackageReader& reader, int32_t count) {
  PackageSource& source = reader.source;
  if (count < 0) PackageReadError(source);  // a damaged length must not walk backwards
  int64_t remaining = RemainingInVolume(source);
  int64_t rest = count;
  if (rest > remaining) {
    rest -= remaining;
    if (!ContinueOnNextVolume(reader)) return false;
    // Stepping past the end would read the end of the package where the next volume's
    // bytes were meant to be.
    if (rest > RemainingInVolume(source)) ShortVolumeError(source);
  }
  SeekPackage(source, rest);
  return true;
}

bool SkipBlockData(PackageReader& reader, int32_t block_total, int32_t& overall_done, bool& more_blocks) {
  overall_done = WrappingAdd(overall_done, block_total);
  WaitNotice notice(reader.prompts);
  FileSkipper skipper(reader);
  switch (StreamWalk(reader.source, skipper).Run()) {
    case StreamStep::kPackageEnd:
      return true;  // MoreBlocks stays as the run set it
    case StreamStep::kBlockEnd:
      more_blocks = true;
      return true;
    case StreamStep::kDamaged:
      return NavigationError(reader.prompts);
    case StreamStep::kGoOn:
    case StreamStep::kStopped:
      break;
  }
  return false;
}

}  // namespace korvant
