#include "dos/program_location.h"

#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr std::size_t kMaxProgramDir = 67;  // the longest directory of a DOS path

// The cp852 DOS form of a path relative to a drive root; nullopt if a name cannot be spelt.
std::optional<std::string> DosComponents(const std::filesystem::path& relative) {
  std::string dos;
  for (const auto& part : relative) {
    if (part == "." || part.empty()) continue;
    auto name = Utf8ToCp852(Utf8Of(part));
    if (!name) return std::nullopt;
    dos += "\\" + *name;
  }
  return dos;
}

}  // namespace

std::optional<std::string> ProgramDosPath(const std::filesystem::path& program, DriveMap& drives,
                                          std::string& problem) {
  std::optional<std::string> name = Utf8ToCp852(Utf8Of(program.filename()));
  if (!name) {
    problem = "the program's name has characters DOS cannot spell";
    return std::nullopt;
  }
  std::filesystem::path dir = program.parent_path();
  std::optional<std::string> best_dir;
  std::size_t best_root_length = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!drives.IsExplicit(letter)) continue;
    std::error_code ec;
    std::filesystem::path root = std::filesystem::weakly_canonical(*drives.Root(letter), ec);
    if (ec) continue;
    std::filesystem::path relative = dir.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") continue;
    auto below = DosComponents(relative);
    // A longer directory would be cut to another one where the installer takes it apart.
    if (below && below->size() + 2 > kMaxProgramDir) continue;
    if (below && root.native().size() >= best_root_length) {
      best_dir = std::string{letter, ':'} + *below;
      best_root_length = root.native().size();
    }
  }
  if (!best_dir) {
    if (drives.IsExplicit('A')) {
      // Drive A: is taken by another directory: the program and its companion files would
      // be looked for where they are not.
      problem = "drive A: is mapped to a directory without the program; map it to " + Utf8Of(dir) +
                " or leave it unmapped";
      return std::nullopt;
    }
    if (!drives.IsMapped('A')) drives.Map('A', dir, false);
    best_dir = "A:";
  }
  return UpperCase(*best_dir + "\\" + *name);
}

}  // namespace korvant
