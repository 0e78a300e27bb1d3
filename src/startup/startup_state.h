#pragma once
// The start-up state: where the program and its package live, which volume is open, the
// platform and the scenario in force. Created before the application, alive until the end.

#include <cstdint>
#include <string>
#include <vector>

#include "package/integrity_failure.h"
#include "package/package_source.h"
#include "startup/block_catalogue.h"
#include "startup/scenario.h"
#include "text/counted_string.h"

namespace korvant {

enum PlatformKind : uint8_t {
  kPlatformOtherDos = 0,
  kPlatformDos7 = 1,       // Windows 95/98
  kPlatformWindowsNt = 2,  // DOS box of Windows NT (true version 5.50)
  kPlatformDos8 = 3,       // Windows ME
};

// The open package and its help are the parts the package readers take on their own.
struct StartupState : PackageSource, PackageHelp {
  uint8_t platform_kind = kPlatformOtherDos;  // PlatformKind
  uint8_t font_height = 0;                    // FontHeight: 14, 16 or 0
  std::vector<std::string> arguments;         // the command line after the host options
  CountedString<79> scenario_name;            // ScenarioName, upper case
  std::optional<ScenarioIndex> scenario_index;  // ScenarioIndex
  bool scenario_active = false;               // ScenarioActive
  std::optional<BlockCatalogue> block_catalogue;  // BlockCatalogue, for the overview
  // Found by the checks before the screen exists; told and fatal once it does.
  std::optional<IntegrityFailure> integrity_failure;
  int32_t background_picture_length = 0;      // BackgroundPicture length
  bool dir_list_file_resolved = false;        // DirListFileResolved
  // The package named a list file outside the target (".." or a drive): never written.
  bool dir_list_file_refused = false;
  CountedString<79> external_command_dir;     // ExternalCommandDir
  CountedString<80> external_command;         // ExternalCommand
};

// The text shown as help when no package could be opened.
std::string BuiltInHelpNotice();

}  // namespace korvant
