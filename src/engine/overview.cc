#include "engine/overview.h"

#include <memory>

#include "engine/condition.h"
#include "engine/overview_rows.h"
#include "system/disk_space.h"
#include "system/target_directories.h"

namespace korvant {
namespace {

constexpr uint8_t kHelpBeforeOverview = 0x02;  // HelpOptions

// Checks the free space once (on the drive of the first shown selected entry, for the whole
// selection) and makes the directory of every selected entry. Returns the DirResult that
// ended the check; `directory_made` tells whether any entry's directory was accepted.
uint8_t ConfirmSelection(const SystemChange& change, const StartupState& state, BlockCatalogue& catalogue,
                         bool& directory_made) {
  const bool space_check_on = !change.messages.SwitchedOff(MessageId::kOverviewNoSpace);
  bool space_check_pending = true;
  uint8_t result = kDirGoOn;
  directory_made = false;
  for (const CatalogueEntry& entry : catalogue.entries) {
    if (result != kDirGoOn) break;
    if (entry.value <= 0) continue;
    if (space_check_pending &&
        BlockVisible(entry.flags, entry.flags2, state.platform_kind)) {
      if (space_check_on && !CheckDiskSpace(change, state.arguments, catalogue.selected_size / 1024 + 1,
                                            entry.dir.str(), MessageId::kOverviewNoSpace)) {
        return kDirEnterAgain;
      }
      space_check_pending = false;
    }
    result = EnsureDirectory(change, entry.dir.str(), (entry.flags & kBlockNoExistQuestion) != 0,
                             true);
    if (result == kDirGoOn) directory_made = true;
  }
  return result;
}

// Spreads the user's changes in a row of the open overview over the catalogue and back
// into the rows.
class RowSpreader : public OverviewChanges {
 public:
  RowSpreader(const OverviewModel& overview, OverviewControls& controls)
      : overview_(overview), controls_(controls) {}

  void RowChanged(uint8_t row, uint8_t state, std::string_view directory) override {
    RecomputeOverview(overview_, controls_, row, state, directory, true);
  }
  void RowEdited(uint8_t row) override { overview_.catalogue.edited_row = row; }
  uint8_t EditedRow() const override { return overview_.catalogue.edited_row; }

 private:
  const OverviewModel& overview_;
  OverviewControls& controls_;
};

// Runs the overview until the user declines it or confirms a choice that passes the checks.
// Returns the DirResult that ended it (kDirEnd: declined) and the step check box.
uint8_t RunOverview(const SystemChange& change, const StartupState& state, const OverviewModel& overview,
                    bool& directory_made, bool& step_mode) {
  std::unique_ptr<OverviewDisplay> display = change.prompts->OpenOverview(BuildOverviewContent(overview));
  if (display == nullptr) return kDirEnd;
  StartOverviewRows(overview, *display);
  RowSpreader spreader(overview, *display);
  uint8_t result = kDirEnterAgain;
  while (result == kDirEnterAgain) {
    if (display->Run(spreader) != cmOK) {
      result = kDirEnd;
      break;
    }
    result = ConfirmSelection(change, state, overview.catalogue, directory_made);
  }
  step_mode = display->StepChecked();
  return result;
}

}  // namespace

bool ShowOverview(const SystemChange& change, StartupState& state, PackageHeader& package, RunState& run) {
  run.step_mode = false;
  if (!state.block_catalogue) return false;
  UserPrompts& prompts = *change.prompts;
  if ((package.help_options & kHelpBeforeOverview) != 0 &&
      prompts.ShowHelpText(change.messages.Text(MessageId::kHelpGoOnOrQuitStatus)) == kHelpClosedByEsc) {
    return false;
  }
  BlockCatalogue& catalogue = *state.block_catalogue;
  const uint8_t platform_kind = state.platform_kind;
  if (ResetOverviewEntries(catalogue, platform_kind) > kMaxOverviewRows) {
    state.block_catalogue.reset();
    return false;
  }
  AssignOverviewRows(catalogue, platform_kind);

  bool directory_made = false;
  uint8_t result =
      RunOverview(change, state, {catalogue, platform_kind, change.messages}, directory_made, run.step_mode);
  // Nothing selected: nothing to install, unless hidden entries are always installed.
  if (result == kDirGoOn && catalogue.hidden_fixed_size == 0 && !directory_made) result = kDirEnd;
  package.overall_total = catalogue.selected_size;
  return result == kDirGoOn;
}

}  // namespace korvant
