/*
 * Joins a directory and a file name into one DOS path of at most 79 bytes.
 */
#include "system/target_path.h"

#include "text/strings.h"

namespace korvant {

std::string TargetFilePath(std::string_view target_dir, std::string_view name) {
  std::string path = TrimRight('\\', target_dir);
  path += '\\';
  path += name;
  return CutTo(path, 79);
}

}  // namespace korvant
