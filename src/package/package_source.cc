/*
 * Puts the handle of the volume just opened in the source, in place of the one before.
 */
#include "package/package_source.h"

namespace korvant {

bool OpenPackageVolume(PackageSource& source, DosServices& dos, std::string_view path) {
  source.package_file = dos.Open(path, OpenMode::kReadOnly);
  return source.package_file.is_open();
}

}  // namespace korvant
