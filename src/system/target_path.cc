#include "system/target_path.h"

#include "startup/installer.h"
#include "text/strings.h"

namespace korvant {

std::string TargetFilePath(const Installer& installer, std::string_view name) {
  std::string path = TrimRight('\\', installer.block.target_dir.str());
  path += '\\';
  path += name;
  return CutTo(path, 79);
}

}  // namespace korvant
