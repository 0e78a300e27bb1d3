#include "engine/overview.h"

#include "engine/condition.h"
#include "engine/overview_rows.h"
#include "engine/installer.h"
#include "system/disk_space.h"
#include "system/target_directories.h"

namespace korvant {
namespace {

constexpr uint8_t kHelpBeforeOverview = 0x02;  // HelpOptions
constexpr uint8_t kSpaceMessage = 34;

// Checks the free space once (on the drive of the first shown selected entry, for the whole
// selection) and makes the directory of every selected entry. Returns the DirResult that
// ended the check; `directory_made` tells whether any entry's directory was accepted.
uint8_t ConfirmSelection(Installer& installer, bool& directory_made) {
  BlockCatalogue& catalogue = *installer.startup.block_catalogue;
  const bool space_check_on = !installer.messages.SwitchedOff(kSpaceMessage);
  bool space_check_pending = true;
  uint8_t result = kDirGoOn;
  directory_made = false;
  for (const CatalogueEntry& entry : catalogue.entries) {
    if (result != kDirGoOn) break;
    if (entry.value <= 0) continue;
    if (space_check_pending &&
        BlockVisible(entry.flags, entry.flags2, installer.startup.platform_kind)) {
      if (space_check_on &&
          !CheckDiskSpace(installer.change(), installer.startup.arguments, catalogue.selected_size / 1024 + 1, entry.dir.str(),
                          kSpaceMessage)) {
        return kDirEnterAgain;
      }
      space_check_pending = false;
    }
    result = EnsureDirectory(installer.change(), entry.dir.str(), (entry.flags & kBlockNoExistQuestion) != 0,
                             true);
    if (result == kDirGoOn) directory_made = true;
  }
  return result;
}

}  // namespace

bool ShowOverview(Installer& installer) {
  installer.run.step_mode = false;
  if (!installer.startup.block_catalogue) return false;
  UserPrompts& prompts = *installer.prompts;
  if ((installer.package.help_options & kHelpBeforeOverview) != 0 &&
      prompts.ShowHelpText(installer.messages.Text(15)) == kHelpClosedByEsc) {
    return false;
  }
  BlockCatalogue& catalogue = *installer.startup.block_catalogue;
  const uint8_t platform_kind = installer.startup.platform_kind;
  if (ResetOverviewEntries(catalogue, platform_kind) > kMaxOverviewRows) {
    installer.startup.block_catalogue.reset();
    return false;
  }
  AssignOverviewRows(catalogue, platform_kind);

  uint8_t result = kDirEnd;
  bool directory_made = false;
  installer.run.step_mode = prompts.RunOverview({catalogue, platform_kind, installer.messages}, [&](uint16_t command) {
    if (command != cmOK) {
      result = kDirEnd;
      return true;
    }
    result = ConfirmSelection(installer, directory_made);
    return result != kDirEnterAgain;
  });
  // Nothing selected: nothing to install, unless hidden entries are always installed.
  if (result == kDirGoOn && catalogue.hidden_fixed_size == 0 && !directory_made) result = kDirEnd;
  installer.package.overall_total = catalogue.selected_size;
  return result == kDirGoOn;
}

}  // namespace korvant
