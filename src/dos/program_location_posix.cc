/*
 * Finds the installer's own file on POSIX the way a shell would. An argv[0] containing a slash is
 * taken as a path; otherwise each PATH entry is tried in order until one holds an executable that
 * is not a directory. The file's directory is made canonical while its last name is kept, so a
 * symlinked name survives.
 */
#include <unistd.h>

#include <cstdlib>

#include "dos/program_location.h"
#include "dos/program_search.h"

namespace korvant {
namespace {

std::filesystem::path WithCanonicalDirectory(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec).lexically_normal();
  std::filesystem::path dir = std::filesystem::weakly_canonical(absolute.parent_path(), ec);
  // When the directory cannot be made canonical, the normalized absolute path is returned as it
  // is.
  return ec ? absolute : dir / absolute.filename();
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
    // An empty PATH entry, as in "a::b" or a leading colon, means the current directory, so an
    // empty PATH tries only "./" plus the name.
    if (dir.empty()) dir = ".";
    std::filesystem::path candidate = std::filesystem::path(std::string(dir)) / std::string(argv0);
    // access with X_OK also accepts a searchable directory, hence the extra directory test.
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
      return WithCanonicalDirectory(candidate);
    }
    if (colon == std::string_view::npos) return std::nullopt;
    path_variable.remove_prefix(colon + 1);
  }
}

std::optional<std::filesystem::path> OwnProgramFile(std::string_view argv0) {
  const char* path = std::getenv("PATH");
  return ResolveProgramPath(argv0, path == nullptr ? "" : path);
}

}  // namespace korvant
