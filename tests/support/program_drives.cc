/*
 * Maps A: to the temporary directory and C: to its subdirectory c.
 */
#include "support/program_drives.h"

namespace korvant::testing {

DriveMap ProgramAndTargetDrives(const TempDir& temp) {
  DriveMap drives;
  drives.Map('A', temp.path());
  drives.Map('C', temp.path() / "c");
  return drives;
}

}  // namespace korvant::testing
