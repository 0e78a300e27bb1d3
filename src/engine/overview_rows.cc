/*
 * Lays out and keeps up the overview rows over the block catalogue. ResetOverviewEntries and
 * AssignOverviewRows give each entry its selection, row and head before the dialog is built, and
 * BuildOverviewContent turns the shown entries into rows. RecomputeOverview walks the catalogue
 * from an edited row down, deriving each later entry's directory and selection from earlier
 * entries and writing them back through OverviewControls. Every pass clears EditedRow and sums
 * SelectedSize again with WrappingAdd over the entries whose value is 1. StartOverviewRows makes
 * one such pass from row 1 without redrawing.
 */
#include "engine/overview_rows.h"

#include <cstdio>

#include "engine/condition.h"
#include "package/wrapping_count.h"

namespace korvant {
namespace {

bool Shown(const CatalogueEntry& entry, uint8_t platform_kind) {
  return BlockVisible(entry.flags, entry.flags2, platform_kind);
}

// The directory an entry takes from its default directory and the previous directory;
// `derived` tells whether it comes from elsewhere, so that the row's line must show it.
std::string DefaultDir(const BlockCatalogue& catalogue, std::size_t index,
                       const std::string& previous, bool& derived) {
  const CatalogueEntry& entry = catalogue.entries[index];
  std::string_view given = entry.default_dir;
  // A default directory starting with '{' is resolved by ResolveDirReference against the earlier
  // entries, and is always marked derived.
  if (!given.empty() && given.front() == '{') {
    derived = true;
    return ResolveDirReference(given, catalogue.entries, index).str();
  }
  std::string dir(given);
  derived = (entry.flags & (kBlockOnDefaultDrive | kBlockKeepTargetDir)) != 0;
  // Without a drive on either side there is nothing to replace: an empty directory stays
  // "no directory" rather than becoming a lone drive letter.
  if ((entry.flags & kBlockOnDefaultDrive) && !dir.empty() && !previous.empty()) dir[0] = previous[0];
  // With both flags set, KeepTargetDir wins: the whole previous directory replaces the one whose
  // drive was just adjusted.
  if (entry.flags & kBlockKeepTargetDir) dir = previous;
  return dir;
}

}  // namespace

int ResetOverviewEntries(BlockCatalogue& catalogue, uint8_t platform_kind) {
  int shown = 0;
  for (CatalogueEntry& entry : catalogue.entries) {
    entry.dir.clear();
    entry.value = 1;
    if (Shown(entry, platform_kind)) ++shown;
  }
  return shown;
}

uint8_t AssignOverviewRows(BlockCatalogue& catalogue, uint8_t platform_kind) {
  catalogue.edited_row = 0;
  catalogue.selected_size = 0;
  uint8_t row = 0;
  uint8_t head = kNoHead;
  for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
    CatalogueEntry& entry = catalogue.entries[i];
    if (Shown(entry, platform_kind)) {
      // head is the catalogue index of the last shown entry, so a hidden entry shares it with the
      // shown entry above it. BuildOverviewContent finds shown entries by head == index.
      head = static_cast<uint8_t>(i);
      ++row;
    }
    entry.row = row;
    entry.head = head;
    if (entry.value == 1) catalogue.selected_size = WrappingAdd(catalogue.selected_size, entry.size);
  }
  return row == 0 ? 0 : 1;
}

void RecomputeOverview(const OverviewModel& overview, OverviewControls& controls, uint8_t row,
                       uint8_t state, std::string_view directory, bool redraw) {
  BlockCatalogue& catalogue = overview.catalogue;
  const uint8_t platform_kind = overview.platform_kind;
  catalogue.edited_row = 0;
  catalogue.selected_size = 0;
  bool previous_unselected = false;
  bool own_entry_seen = false;
  std::string previous_dir;
  for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
    CatalogueEntry& entry = catalogue.entries[i];
    // Entries in rows above the edited one keep their values but still feed previous_unselected,
    // previous_dir and the size sum below. Entries before the first shown one (head kNoHead) are
    // always recomputed.
    const bool earlier_row = entry.head != kNoHead && entry.row < row;
    if (!earlier_row) {
      bool derived = false;
      std::string dir = DefaultDir(catalogue, i, previous_dir, derived);
      // The first entry carrying the edited row is the row's shown entry. It takes the `directory`
      // argument, else its directory line's text, else the default; state 2 leaves its value
      // alone.
      if (!own_entry_seen && entry.row == row) {
        own_entry_seen = true;
        if (!directory.empty()) {
          dir = std::string(directory);
        } else if (controls.HasDirLine(row)) {
          dir = controls.DirLineText(row);
        }
        entry.dir = dir;
        if (state <= 1) entry.value = state;
      } else {
        const bool shown = Shown(entry, platform_kind);
        const uint8_t entry_row = entry.row;
        // A directory the user typed into a row stays until a reference or the previous
        // directory replaces it, so that what the line shows is what is installed.
        if (shown && !derived && controls.HasDirLine(entry_row)) dir = controls.DirLineText(entry_row);
        entry.dir = dir;
        // The condition is judged against the entry just before: kSkip when that one ended up
        // unselected, kInstall otherwise.
        const bool not_applicable =
            BlockApplies(previous_unselected ? BlockState::kSkip : BlockState::kInstall, entry.flags,
                         entry.flags2, entry.condition, catalogue.entries, i,
                         platform_kind) == ConditionResult::kDoesNotApply;
        entry.value = not_applicable ? 0 : 1;
        if (shown) {
          if (controls.HasDirLine(entry_row) && derived) controls.SetDirLineText(entry_row, entry.dir);
          if (controls.HasCheckBox(entry_row)) {
            // An entry without a condition follows its check box. With a condition, the
            // condition's result is forced onto the box.
            if (entry.condition.empty()) entry.value = controls.CheckBoxChecked(entry_row) ? 1 : 0;
            controls.SetCheckBox(entry_row, entry.value == 1);
          }
          // A row whose entry does not apply is hidden. StartOverviewRows passes redraw false, so
          // the first pass hides nothing and leaves the total line as built.
          if (redraw) controls.ShowRow(entry_row, !not_applicable);
        }
      }
    }
    previous_unselected = entry.value != 1;
    // DirFixed entries are skipped here, so the next entry's drive or KeepTargetDir follows the
    // last entry whose directory may move.
    if (!(entry.flags & kBlockDirFixed)) previous_dir = entry.dir.str();
    if (entry.value == 1) catalogue.selected_size = WrappingAdd(catalogue.selected_size, entry.size);
  }
  if (redraw) controls.SetTotalText(OverviewTotalText(overview.messages, catalogue.selected_size));
}

OverviewContent BuildOverviewContent(const OverviewModel& overview) {
  const BlockCatalogue& catalogue = overview.catalogue;
  OverviewContent content;
  for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
    const CatalogueEntry& entry = catalogue.entries[i];
    // head equals the index only for a shown entry; hidden entries get no row in the dialog.
    if (entry.head != i) continue;  // not shown
    OverviewRow& row = content.rows.emplace_back();
    row.title = entry.title.str();
    row.size_text = OverviewSizeText(entry.size);
    row.has_check_box = (entry.flags & kBlockNoSkipButton) == 0;
    row.checked = entry.value == 1;
    row.has_dir_line = (entry.flags2 & kBlockNoDirInput) == 0;
    // The line starts with the raw default directory; StartOverviewRows then writes derived
    // directories into it.
    row.dir_text = entry.default_dir.str();
    row.dir_line_mode = entry.flags;
  }
  content.total_text = OverviewTotalText(overview.messages, catalogue.selected_size);
  return content;
}

void StartOverviewRows(const OverviewModel& overview, OverviewControls& controls) {
  for (const CatalogueEntry& entry : overview.catalogue.entries) {
    if (entry.row != 1) continue;
    // Only the first entry of row 1 starts the pass. With no shown entry, nothing happens.
    RecomputeOverview(overview, controls, 1, entry.value == 1 ? 1 : 0, {}, false);
    return;
  }
}

std::string OverviewSizeText(int32_t size) {
  char text[24];
  // Example: 1536000 bytes give 1500, shown as "  1500 kB".
  std::snprintf(text, sizeof text, "%6d kB", size / 1024);
  return text;
}

std::string OverviewTotalText(const Messages& messages, int32_t selected_size) {
  char figure[48];
  // Example: 1572864 bytes give 1.5, shown as "   1.5 MB" after the kOverviewTotal text.
  std::snprintf(figure, sizeof figure, "%6.1f MB", selected_size / 1048576.0);
  return messages.Text(MessageId::kOverviewTotal) + figure;
}

}  // namespace korvant
