/*
 * Walks a block's command stream: Step reads one command, Carry applies it to the current
 * subdirectory and to the visitor, and Run repeats until a step other than kGoOn.
 */
#include "package/stream_walk.h"

namespace korvant {

StreamStep StreamWalk::Step() { return Carry(ReadBlockCommand(source_)); }

StreamStep StreamWalk::Carry(BlockCommand command) {
  command_ = std::move(command);
  switch (command_.kind) {
    case BlockCommandKind::kPackageEnd:
      return StreamStep::kPackageEnd;
    case BlockCommandKind::kBlockEnd:
      return StreamStep::kBlockEnd;
    case BlockCommandKind::kDamaged:
      return StreamStep::kDamaged;
    case BlockCommandKind::kEnterSubdir:
      // The path is updated first, so the visitor already sees the subdirectory it enters or
      // returns to.
      subdir_ = EnterSubdirPath(subdir_, command_.subdir_name);
      return visitor_.EnterSubdir(command_.subdir_name, subdir_) ? StreamStep::kGoOn : StreamStep::kStopped;
    case BlockCommandKind::kLeaveSubdir:
      subdir_ = LeaveSubdirPath(subdir_);
      visitor_.LeaveSubdir(subdir_);
      return StreamStep::kGoOn;
    case BlockCommandKind::kFile:
      return visitor_.File(command_.file, subdir_) ? StreamStep::kGoOn : StreamStep::kStopped;
  }
  // A kind outside the enum counts as damage.
  return StreamStep::kDamaged;
}

StreamStep StreamWalk::Run() {
  StreamStep step = Step();
  while (step == StreamStep::kGoOn) step = Step();
  return step;
}

}  // namespace korvant
