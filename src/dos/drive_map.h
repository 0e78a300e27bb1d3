#pragma once
// Which host directory each DOS drive letter stands for.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvant {

class DriveMap {
 public:
  // Maps a letter (either case) to a host directory. `explicit_mapping` is true for drives
  // named by the user (option or environment), false for the built-in defaults.
  void Map(char letter, const std::filesystem::path& dir, bool explicit_mapping = true);
  bool IsMapped(char letter) const;
  bool IsExplicit(char letter) const;
  // The host directory of the drive, or nullopt for an unmapped letter.
  std::optional<std::filesystem::path> Root(char letter) const;

  // Parses "X=DIR" into the map; false (map unchanged) when malformed.
  bool AddMapping(std::string_view mapping);
  // Parses "C=/a;D=/b"; false when any entry is malformed (the good ones are kept).
  bool AddList(std::string_view list);

 private:
  struct Drive {
    std::filesystem::path root;
    bool mapped = false;
    bool explicit_mapping = false;
  };
  static int Index(char letter);
  std::array<Drive, 26> drives_{};
};

}  // namespace korvant
