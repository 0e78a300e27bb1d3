#pragma once
// The file names of the package volumes.

#include <cstdint>
#include <string>

#include "text/counted_string.h"

namespace korvant {

struct VolumeNaming {
  CountedString<67> program_dir;        // ProgramDir, without trailing backslash
  CountedString<8> package_base_name;   // PackageBaseName
  CountedString<4> package_ext;         // PackageExt, without the dot
  uint8_t volume_no = 1;                // VolumeNo
};

// The file name of volume `volume_no`: base name (+ number from volume 2 on) and extension,
// in ProgramDir. The base name loses characters until base name + number fit 8 characters;
// the shortened base name stays in effect for later volumes.
std::string VolumePath(VolumeNaming& naming);

// When the first volume is left, a trailing "1" of the base name is dropped (only then), so
// that SETUP1.PAK continues with SETUP2.PAK.
void LeaveFirstVolume(VolumeNaming& naming);

}  // namespace korvant
