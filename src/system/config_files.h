#pragma once
// Raising the open-files setting of the system's configuration file for a block that needs
// more open files than the system may allow: FILES in CONFIG.SYS (plain DOS, Windows 95/98)
// or CONFIG.NT (Windows NT), PerVMFiles in the [386Enh] section of SYSTEM.INI (Windows ME).

#include <string>

#include "system/config_scan.h"

#include "system/system_change.h"

namespace korvant {


struct ConfigLocation {
  std::string dir;   // ends in a backslash unless empty (then the current directory)
  std::string name;  // CONFIG.SYS, CONFIG.NT or SYSTEM.INI
  ConfigKind kind = ConfigKind::kConfigSys;

  std::string Path() const { return dir + name; }
  // "CONFIG.$$<last>" or "System.$$<last>" in the file's directory.
  std::string SiblingName(char last) const;
};

// The backups tried are $$1 up to $$9; with all of them taken the file is left unchanged.
inline constexpr char kLastBackupDigit = '9';

// C:\CONFIG.SYS, or CONFIG.NT and SYSTEM.INI in the directory of COMSPEC's COMMAND.COM.
ConfigLocation LocateConfigFile(const SystemChange& change, uint8_t platform_kind);

// Makes the configuration file of the platform (PlatformKind) allow at least the block's
// `files_value` open files (SYSTEM.INI at most 225, lowered in `files_value` itself). A missing file is created; an existing one
// that needs a change is rewritten by RewriteConfigFile.
void RaiseFilesSetting(const SystemChange& change, uint8_t platform_kind, uint16_t& files_value);

// Asks (unless kConfigFileTitle is switched off), writes the changed copy beside the file, moves
// the file to its first free backup name and the copy into its place, and tells where the
// backup is. The file stays unchanged when the user declines, when the copy cannot be
// created or when no backup name is free. `required` is the number of open files wanted;
// the notice about the backup depends on the platform (PlatformKind). An input/output error while copying ends the
// program with the file unchanged.
void RewriteConfigFile(const SystemChange& change, const ConfigLocation& location, const ConfigEdit& edit,
                       uint16_t required, uint8_t platform_kind);

}  // namespace korvant
