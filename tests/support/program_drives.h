#pragma once
// The drives of a test installer over a temporary directory: A: is the directory itself (the
// program's, where packages are written), C: its subdirectory "c" (the target).

#include "dos/drive_map.h"
#include "support/temp_dir.h"

namespace korvant::testing {

DriveMap ProgramAndTargetDrives(const TempDir& temp);

}  // namespace korvant::testing
