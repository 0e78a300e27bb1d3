/*
 * Turns DOS paths into a drive letter and name components and back, and checks single names.
 */
#include "dos/dos_path.h"

#include "text/strings.h"

namespace korvant {

std::string DosPath::ToString() const {
  std::string text{drive, ':'};
  // The root has no components, so its text is the drive followed by a backslash.
  if (components.empty()) return text + "\\";
  for (const std::string& component : components) text += "\\" + component;
  return text;
}

bool IsValidDosName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '/' || c == '*' || c == '?' || c == ':') return false;
  }
  return true;
}

namespace detail {

char DriveOf(std::string_view& path, char current_drive) {
  // Only a letter before the colon makes a drive; anything else stays in the path.
  if (path.size() >= 2 && path[1] == ':') {
    char letter = UpCaseChar(path[0]);
    if (letter >= 'A' && letter <= 'Z') {
      path.remove_prefix(2);
      return letter;
    }
  }
  return current_drive;
}

void ApplyComponents(std::string_view rest, std::vector<std::string>& components) {
  while (!rest.empty()) {
    std::size_t sep = rest.find_first_of("\\/");
    std::string_view part = rest.substr(0, sep);
    // Empty parts from doubled separators and "." add nothing, and ".." at the root is ignored.
    if (part == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.emplace_back(part);
    }
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
}

}  // namespace detail
}  // namespace korvant
