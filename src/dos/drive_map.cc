/*
 * Keeps 26 drive slots indexed by letter; Map stores an absolute, lexically normalized root,
 * AddMapping parses one "X=DIR" entry and AddList splits a semicolon list into such entries.
 */
#include "dos/drive_map.h"

#include "dos/host_files.h"

namespace korvant {

// 'c' and 'C' both give slot 2; any other character gives -1, which every caller checks.
int DriveMap::Index(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

void DriveMap::Map(char letter, const std::filesystem::path& dir, bool explicit_mapping) {
  int i = Index(letter);
  if (i < 0) return;
  std::error_code ec;
  // When absolute fails, the directory is kept as given.
  std::filesystem::path root = std::filesystem::absolute(dir, ec);
  drives_[i] = Drive{ec ? dir : root.lexically_normal(), true, explicit_mapping};
}

bool DriveMap::IsMapped(char letter) const {
  int i = Index(letter);
  return i >= 0 && drives_[i].mapped;
}

bool DriveMap::IsExplicit(char letter) const {
  int i = Index(letter);
  return i >= 0 && drives_[i].mapped && drives_[i].explicit_mapping;
}

std::optional<std::filesystem::path> DriveMap::Root(char letter) const {
  if (!IsMapped(letter)) return std::nullopt;
  return drives_[Index(letter)].root;
}

bool DriveMap::AddMapping(std::string_view mapping) {
  // Needs at least three characters, so "C=" alone is malformed.
  if (mapping.size() < 3 || Index(mapping[0]) < 0 || mapping[1] != '=') return false;
  Map(mapping[0], HostPathFromUtf8(mapping.substr(2)));
  return true;
}

bool DriveMap::AddList(std::string_view list) {
  bool all_good = true;
  while (!list.empty()) {
    std::size_t semicolon = list.find(';');
    std::string_view entry = list.substr(0, semicolon);
    // Empty entries, as in "C=/a;;D=/b", are skipped and do not count as malformed.
    if (!entry.empty() && !AddMapping(entry)) all_good = false;
    if (semicolon == std::string_view::npos) break;
    list.remove_prefix(semicolon + 1);
  }
  return all_good;
}

}  // namespace korvant
