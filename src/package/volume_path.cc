/*
 * Builds the file names of the volumes, shortening the stored base name in place so that later
 * volumes keep it.
 */
#include "package/volume_path.h"

#include "text/strings.h"

namespace korvant {

std::string VolumePath(VolumeNaming& naming) {
  // Volumes 0 and 1 carry no number.
  std::string number = naming.volume_no <= 1 ? std::string() : std::to_string(naming.volume_no);
  std::string candidate = naming.package_base_name.str() + number;
  // SETUPDSK for volume 12: SETUPDSK12 has ten characters, so two are dropped and the file is
  // SETUPD12.
  while (candidate.size() > 8) {
    std::string shorter = naming.package_base_name.str();
    shorter.pop_back();
    naming.package_base_name = shorter;
    candidate = naming.package_base_name.str() + number;
  }
  std::string file = candidate + ExtWithDot(naming.package_ext);
  if (naming.program_dir.empty()) return file;
  return naming.program_dir.str() + "\\" + file;
}

void LeaveFirstVolume(VolumeNaming& naming) {
  if (naming.volume_no == 1 && !naming.package_base_name.empty() &&
      naming.package_base_name.back() == '1') {
    naming.package_base_name.pop_back();
  }
}

}  // namespace korvant
