#include "package/volumes.h"

#include "package/command_stream.h"
#include "package/package_input.h"
#include "dos/fatal_error.h"
#include "startup/command_line.h"
#include "startup/installer.h"

namespace korvant {
namespace {

constexpr int kBeepHz = 700;
constexpr int kInsertBeepMs = 500;
constexpr int kWrongDiskBeepMs = 300;

bool AtVolumeEnd(StartupState& state) { return RemainingInVolume(state) <= 0; }

// Shows the wait notice for as long as it lives.
class WaitNotice {
 public:
  explicit WaitNotice(Installer& installer) : prompts_(*installer.prompts) {
    prompts_.ShowWaitNotice(installer.messages.Text(62));
  }
  ~WaitNotice() { prompts_.HideWaitNotice(); }
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

 private:
  UserPrompts& prompts_;
};

bool NavigationError(Installer& installer) {
  installer.prompts->MessageBox(installer.messages.Text(11), installer.messages.Text(63), mbOK);
  return false;
}

}  // namespace

bool InsertVolume(Installer& installer, uint8_t n) {
  StartupState& state = installer.startup;
  // Volume numbers are 8-bit: after the 255th there is none, and counting on would start
  // again at the first (a walk over empty volume files could then go round for ever).
  if (n == 0) return false;
  if (state.package_file.is_open() && !state.package_file.Close()) {
    ThrowFatal(kRtDiskRead, "cannot close", VolumePath(state.volume));
  }
  LeaveFirstVolume(state.volume);
  state.volume.volume_no = n;
  std::string path = VolumePath(state.volume);
  std::string number = std::to_string(n);
  if (OpenPackageVolume(state, installer.dos, path)) return true;
  UserPrompts& prompts = *installer.prompts;
  const Messages& messages = installer.messages;
  while (true) {
    prompts.Beep(kBeepHz, kInsertBeepMs);
    prompts.MessageBox("", messages.Text(50, number), mbOK);
    if (OpenPackageVolume(state, installer.dos, path)) return true;
    prompts.Beep(kBeepHz, kWrongDiskBeepMs);
    if (prompts.MessageBox(messages.Text(51), messages.Text(52, number), mbRetry | mbCancel) == cmCancel) {
      return false;
    }
  }
}

bool SkipPackageBytes(Installer& installer, int32_t count) {
  StartupState& state = installer.startup;
  if (count < 0) PackageReadError(state);  // a damaged length must not walk backwards
  int64_t remaining = RemainingInVolume(state);
  int64_t rest = count;
  if (rest > remaining) {
    rest -= remaining;
    if (!InsertVolume(installer, state.volume.volume_no + 1)) return false;
  }
  SeekPackage(state, rest);
  return true;
}

bool SkipBlockData(Installer& installer) {
  StartupState& state = installer.startup;
  // A 32-bit count that wraps: a damaged BlockTotal must not overflow it.
  installer.run.overall_done = static_cast<int32_t>(static_cast<uint32_t>(installer.run.overall_done) +
                                                    static_cast<uint32_t>(installer.block.block_total));
  WaitNotice notice(installer);
  while (true) {
    BlockCommand command = ReadBlockCommand(state);
    switch (command.kind) {
      case BlockCommandKind::kPackageEnd:
        return true;  // MoreBlocks stays as the run set it
      case BlockCommandKind::kDamaged:
        return NavigationError(installer);
      case BlockCommandKind::kBlockEnd:
        installer.run.more_blocks = true;
        return true;
      case BlockCommandKind::kEnterSubdir:
      case BlockCommandKind::kLeaveSubdir:
        break;
      case BlockCommandKind::kFile: {
        int32_t compressed_length = ReadPackageLong(state);
        if (compressed_length < 0) return NavigationError(installer);
        if (!SkipPackageBytes(installer, compressed_length)) return false;
        if (AtVolumeEnd(state)) return true;  // the end of the package
        PatchRecord patch;
        if (ReadPatchRecord(installer, patch) == PatchResult::kVolumeRefused) return false;
        break;
      }
    }
  }
}

}  // namespace korvant
