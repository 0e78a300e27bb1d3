#include <windows.h>

#include <string>

#include "dos/program_location.h"

namespace korvant {

// Windows knows the file it started; argv[0] may be a bare name or miss the ".EXE".
std::optional<std::filesystem::path> OwnProgramFile(std::string_view) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::error_code ec;
  std::filesystem::path file(path);
  std::filesystem::path dir = std::filesystem::weakly_canonical(file.parent_path(), ec);
  return ec ? file : dir / file.filename();
}

}  // namespace korvant
