/*
 * Keeps a copy of the overview's rows and answers the engine's control queries from it, numbering
 * rows from 1. Run returns cmOK once and cmCancel on every later call. The setters change only
 * rows that have the control, and absent rows read as false or empty.
 */
#include "unattended/default_overview.h"

#include "views/commands.h"

namespace korvant {

DefaultOverview::DefaultOverview(const OverviewContent& content) : rows_(content.rows) {}

Command DefaultOverview::Run(OverviewChanges&) {
  if (confirmed_) return cmCancel;
  confirmed_ = true;
  return cmOK;
}

const OverviewRow* DefaultOverview::Row(uint8_t row) const {
  // With three rows, row 3 maps to rows_[2], while rows 0 and 4 give nullptr.
  return row >= 1 && row <= rows_.size() ? &rows_[row - 1] : nullptr;
}

OverviewRow* DefaultOverview::Row(uint8_t row) {
  return row >= 1 && row <= rows_.size() ? &rows_[row - 1] : nullptr;
}

bool DefaultOverview::HasCheckBox(uint8_t row) const {
  const OverviewRow* found = Row(row);
  return found != nullptr && found->has_check_box;
}

bool DefaultOverview::CheckBoxChecked(uint8_t row) const { return HasCheckBox(row) && Row(row)->checked; }

void DefaultOverview::SetCheckBox(uint8_t row, bool checked) {
  if (HasCheckBox(row)) Row(row)->checked = checked;
}

bool DefaultOverview::HasDirLine(uint8_t row) const {
  const OverviewRow* found = Row(row);
  return found != nullptr && found->has_dir_line;
}

std::string DefaultOverview::DirLineText(uint8_t row) const {
  return HasDirLine(row) ? Row(row)->dir_text : std::string();
}

void DefaultOverview::SetDirLineText(uint8_t row, std::string_view text) {
  if (HasDirLine(row)) Row(row)->dir_text = text;
}

}  // namespace korvant
