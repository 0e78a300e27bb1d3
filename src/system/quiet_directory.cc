#include "system/quiet_directory.h"

#include "startup/installer.h"

namespace korvant {

void MakeDirectoryQuietly(Installer& installer, const std::string& directory) {
  // Every prefix after the drive's root, then the whole path; existing ones are fine.
  for (std::size_t end = directory.find('\\', 3); end != std::string::npos; end = directory.find('\\', end + 1)) {
    installer.dos.MakeDir(directory.substr(0, end));
  }
  installer.dos.MakeDir(directory);
}

}  // namespace korvant
