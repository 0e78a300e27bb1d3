#include "dos/program_location.h"

#include <unistd.h>

#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr std::size_t kMaxProgramDir = 67;  // the longest directory of a DOS path

std::filesystem::path WithCanonicalDirectory(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec).lexically_normal();
  std::filesystem::path dir = std::filesystem::weakly_canonical(absolute.parent_path(), ec);
  return ec ? absolute : dir / absolute.filename();
}

// The cp852 DOS form of a path relative to a drive root; nullopt if a name cannot be spelt.
std::optional<std::string> DosComponents(const std::filesystem::path& relative) {
  std::string dos;
  for (const auto& part : relative) {
    if (part == "." || part.empty()) continue;
    auto name = Utf8ToCp852(part.string());
    if (!name) return std::nullopt;
    dos += "\\" + *name;
  }
  return dos;
}

}  // namespace

std::optional<std::filesystem::path> ResolveProgramPath(std::string_view argv0,
                                                        std::string_view path_variable) {
  if (argv0.empty()) return std::nullopt;
  if (argv0.find('/') != std::string_view::npos) {
    return WithCanonicalDirectory(std::filesystem::path(std::string(argv0)));
  }
  while (true) {
    std::size_t colon = path_variable.find(':');
    std::string_view dir = path_variable.substr(0, colon);
    if (dir.empty()) dir = ".";
    std::filesystem::path candidate = std::filesystem::path(std::string(dir)) / std::string(argv0);
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
      return WithCanonicalDirectory(candidate);
    }
    if (colon == std::string_view::npos) return std::nullopt;
    path_variable.remove_prefix(colon + 1);
  }
}

std::optional<std::string> ProgramDosPath(const std::filesystem::path& program, DriveMap& drives,
                                          std::string& problem) {
  std::optional<std::string> name = Utf8ToCp852(program.filename().string());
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
    if (below && root.string().size() >= best_root_length) {
      best_dir = std::string{letter, ':'} + *below;
      best_root_length = root.string().size();
    }
  }
  if (!best_dir) {
    if (drives.IsExplicit('A')) {
      // Drive A: is taken by another directory: the program and its companion files would
      // be looked for where they are not.
      problem = "drive A: is mapped to a directory without the program; map it to " + dir.string() +
                " or leave it unmapped";
      return std::nullopt;
    }
    if (!drives.IsMapped('A')) drives.Map('A', dir, false);
    best_dir = "A:";
  }
  return UpperCase(*best_dir + "\\" + *name);
}

}  // namespace korvant
