#pragma once
// An install log read back for the uninstall: every line one JSON object of a known type,
// every path of a change within the drives that the start record before it names. A log
// that is not so is refused whole, before anything is touched.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvant {

// A change the installation made, in the order of the log.
struct LoggedChange {
  enum Kind { kFile, kDirectory, kConfig, kProgram } kind = kFile;
  std::filesystem::path host;    // the file or directory (the program's name for kProgram)
  std::filesystem::path drive;   // the host directory of the drive it lies on
  std::string shown;             // how the change is named to the user (UTF-8)
  bool replaced = false;         // kFile: a file stood there before
  std::optional<int64_t> size;   // kFile, kConfig: as the installation left it
  std::string sha256;            // likewise; empty when the log could not read the file
  std::optional<std::filesystem::path> backup;  // kConfig: where the earlier file went
};

// The changes of every run in the log; nullopt with the reason (naming the line) when the
// log is damaged or names a path outside its drives.
std::optional<std::vector<LoggedChange>> ReadInstallLog(std::istream& in, std::string& error);

}  // namespace korvant
