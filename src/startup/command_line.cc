/*
 * Works out which package the installer belongs to and opens its first volume. ParseCommandLine
 * fills the startup state's volume fields from the program path and the arguments. When no
 * argument names a package, the default is the program's name with "1" and extension PAK. If that
 * volume does not open, it falls back to a name that ReadBoundPackageName finds in the program
 * file's last bytes. package_open ends up telling whether either attempt opened a volume.
 */
#include "startup/command_line.h"

#include "dos/fatal_error.h"
#include "text/strings.h"

namespace korvant {

uint8_t PlatformKindOf(uint8_t major, uint8_t minor) {
  // For example, 7.10 gives kPlatformDos7, 8.00 gives kPlatformDos8, and 8.01 or 6.22 give
  // kPlatformOtherDos.
  if (major == 5 && minor == 50) return kPlatformWindowsNt;
  if (major == 7) return kPlatformDos7;
  if (major == 8 && minor == 0) return kPlatformDos8;
  return kPlatformOtherDos;
}

std::string ReadBoundPackageName(DosServices& dos, std::string_view program_path) {
  DosFile program = dos.Open(program_path, OpenMode::kReadOnly);
  if (!program.is_open()) ThrowFatal(dos.LastError(), "cannot open the program file", std::string(program_path));
  int64_t size = program.Size();
  if (size < 0) ThrowFatal(kRtDiskRead, "cannot read the program file", std::string(program_path));
  // The marker, the name and the zero byte in front of it take at most 15 bytes.
  int64_t tail_size = std::min<int64_t>(size, 15);
  std::string tail(static_cast<std::size_t>(tail_size), '\0');
  // Only the last tail_size bytes are read; a file shorter than 15 bytes is read whole.
  if (!program.Seek(size - tail_size) ||
      program.Read(tail.data(), static_cast<int32_t>(tail_size)) != tail_size) {
    ThrowFatal(kRtDiskRead, "cannot read the program file", std::string(program_path));
  }
  program.Close();
  if (tail.size() < 2 || tail.substr(tail.size() - 2) != "\xFF\xFF") return std::string();
  // Examine up to 13 bytes backwards from the one before the marker; stop at a zero byte.
  std::size_t marker = tail.size() - 2;
  std::size_t examined = 0;
  // Worked example: a tail that ends in a zero byte, then PKG1.PAK, then the marker. The scan
  // meets the zero at examined 9 and returns the 8 bytes after it. With no zero in reach, the scan
  // stops after 13 bytes or at the start of the tail, and the earliest byte examined is left out
  // of the name.
  while (examined < 13 && examined < marker) {
    ++examined;
    if (tail[marker - examined] == '\0') break;
  }
  // Happens only when the marker is the whole tail.
  if (examined == 0) return std::string();
  return tail.substr(marker - examined + 1, examined - 1);
}

void ParseCommandLine(StartupState& state, DosServices& dos, std::string_view program_path,
                      const std::vector<std::string>& args) {
  state.volume.volume_no = 1;
  state.package_open = true;
  PathParts program = SplitPath(program_path);
  state.volume.program_dir = program.directory;
  state.volume.package_base_name = program.name;
  state.volume.package_ext = program.extension;

  bool package_named = false;
  for (const std::string& arg : args) {
    std::string upper = UpperCase(arg);
    // The switch is found anywhere in the argument, not only at its start. The scenario name is
    // whatever follows it, upper-cased.
    if (std::size_t sce = upper.find("/SCE:"); sce != std::string::npos) {
      state.scenario_name = UpperCase(std::string_view(arg).substr(sce + 5));
    } else if (upper == "/F") {
      // The switch for the free-space check; the overview reads it.
    } else {
      // Any other argument names the package. Only its name and extension are kept, and a later
      // argument replaces an earlier one.
      PathParts package = SplitPath(arg);
      state.volume.package_base_name = package.name;
      state.volume.package_ext = package.extension;
      package_named = true;
    }
  }
  if (!package_named) {
    // For a program INSTALL.EXE this gives the base name INSTALL1 and the extension PAK, kept in
    // the program's directory.
    state.volume.package_base_name = state.volume.package_base_name.str() + "1";
    state.volume.package_ext = "PAK";
  }
  if (OpenPackageVolume(state, dos, VolumePath(state.volume))) return;

  // Also reached when a package named on the command line could not be opened.
  std::string bound = ReadBoundPackageName(dos, program_path);
  if (bound.empty()) {
    state.package_open = false;
    return;
  }
  PathParts package = SplitPath(bound);
  state.volume.package_base_name = package.name;
  state.volume.package_ext = package.extension;
  if (!OpenPackageVolume(state, dos, VolumePath(state.volume))) state.package_open = false;
}

}  // namespace korvant
