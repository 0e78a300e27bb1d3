#pragma once
// The rows of the installation overview and how a change in one row spreads to the rows
// below it: selections follow conditions over earlier entries, directories follow
// references to earlier entries and the previous directory, rows whose entries are not
// selected by their conditions are hidden, and the total of the selected sizes follows.
//
// The logic works on the catalogue; the controls of the rows are reached through
// OverviewControls, which the dialog implements (and tests fake).

#include <cstdint>
#include <string>
#include <string_view>

#include "startup/overview_model.h"

namespace korvant {

struct BlockCatalogue;
class Messages;

// The most rows the overview shows; a catalogue with more shown entries gets no overview.
inline constexpr int kMaxOverviewRows = 21;
// The head of entries before the first shown one.
inline constexpr uint8_t kNoHead = 0xFF;

// The controls of the overview's rows (1 to 21) and its total line.
class OverviewControls {
 public:
  virtual ~OverviewControls() = default;
  virtual bool HasCheckBox(uint8_t row) const = 0;
  virtual bool CheckBoxChecked(uint8_t row) const = 0;
  virtual void SetCheckBox(uint8_t row, bool checked) = 0;
  virtual bool HasDirLine(uint8_t row) const = 0;
  virtual std::string DirLineText(uint8_t row) const = 0;
  virtual void SetDirLineText(uint8_t row, std::string_view text) = 0;
  // Shows or hides the row's check box and directory line.
  virtual void ShowRow(uint8_t row, bool shown) = 0;
  virtual void SetTotalText(const std::string& text) = 0;
};

// Starts an overview afresh: every entry selected with an empty directory. Returns how many
// entries are shown.
int ResetOverviewEntries(BlockCatalogue& catalogue, uint8_t platform_kind);

// Gives every entry its row (shown entries count from 1; a hidden entry belongs to the row
// of the last shown entry before it, 0 before the first) and its head, clears EditedRow and
// sums the sizes of the selected entries into SelectedSize. Returns the row of the first
// shown entry, 0 when none is shown.
uint8_t AssignOverviewRows(BlockCatalogue& catalogue, uint8_t platform_kind);

// Recomputes the entries from row `row` down. `state` 0 or 1 sets the row's own entry to not
// selected or selected, 2 keeps its selection; a non-empty `directory` becomes its
// directory. With `redraw`, rows are shown or hidden as their entries are selected or not
// and the total line is rewritten. Clears EditedRow and recomputes SelectedSize.
void RecomputeOverview(const OverviewModel& overview, OverviewControls& controls, uint8_t row,
                       uint8_t state, std::string_view directory, bool redraw);

// The size column of a row: size div 1024 right-aligned in 6 characters, then " kB".
std::string OverviewSizeText(int32_t size);
// The total line: "Celkem:" (message 18), the size in MB with one decimal in 6 characters,
// then " MB".
std::string OverviewTotalText(const Messages& messages, int32_t selected_size);

}  // namespace korvant
