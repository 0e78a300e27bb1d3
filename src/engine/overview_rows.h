#pragma once
// The rows of the installation overview and how a change in one row spreads to the rows
// below it: selections follow conditions over earlier entries, directories follow
// references to earlier entries and the previous directory, rows whose entries are not
// selected by their conditions are hidden, and the total of the selected sizes follows.
//
// The logic works on the catalogue; the controls of the rows are reached through
// OverviewControls, which the overview display implements (and tests fake).

#include <cstdint>
#include <string>
#include <string_view>

#include "startup/block_catalogue.h"
#include "startup/messages.h"
#include "startup/overview_display.h"

namespace korvant {

// What the installation overview shows and edits: the block catalogue as the platform sees
// it, with the messages for its texts.
struct OverviewModel {
  BlockCatalogue& catalogue;  // rows assigned
  uint8_t platform_kind = 0;  // PlatformKind: which entries are shown
  const Messages& messages;
};

// The most rows the overview shows; a catalogue with more shown entries gets no overview.
inline constexpr int kMaxOverviewRows = 21;
// The head of entries before the first shown one.
inline constexpr uint8_t kNoHead = 0xFF;

// Starts an overview afresh: every entry selected with an empty directory. Returns how many
// entries are shown.
int ResetOverviewEntries(BlockCatalogue& catalogue, uint8_t platform_kind);

// Gives every entry its row (shown entries count from 1; a hidden entry belongs to the row
// of the last shown entry before it, 0 before the first) and its head, clears EditedRow and
// sums the sizes of the selected entries into SelectedSize. Returns the row of the first
// shown entry, 0 when none is shown.
uint8_t AssignOverviewRows(BlockCatalogue& catalogue, uint8_t platform_kind);

// What the overview dialog is built from: a row for every shown entry, in catalogue order
// (rows assigned), and the total line.
OverviewContent BuildOverviewContent(const OverviewModel& overview);

// The first pass over a freshly built overview: selections, check boxes and derived
// directories from the first row down; nothing hidden, the total line as built.
void StartOverviewRows(const OverviewModel& overview, OverviewControls& controls);

// Recomputes the entries from row `row` down. `state` 0 or 1 sets the row's own entry to not
// selected or selected, 2 keeps its selection; a non-empty `directory` becomes its
// directory. With `redraw`, rows are shown or hidden as their entries are selected or not
// and the total line is rewritten. Clears EditedRow and recomputes SelectedSize.
void RecomputeOverview(const OverviewModel& overview, OverviewControls& controls, uint8_t row,
                       uint8_t state, std::string_view directory, bool redraw);

// The size column of a row: size div 1024 right-aligned in 6 characters, then " kB".
std::string OverviewSizeText(int32_t size);
// The total line: "Celkem:" (kOverviewTotal), the size in MB with one decimal in 6 characters,
// then " MB".
std::string OverviewTotalText(const Messages& messages, int32_t selected_size);

}  // namespace korvant
