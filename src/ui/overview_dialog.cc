/*
 * Runs the overview dialog. Each row holds an optional check box, a title, an optional directory
 * line and a size, and the rows are followed by a total, an optional step-mode check box and the
 * buttons. Rows are numbered from 1. The row controls report check-box presses, edits and typed
 * drive letters back to the dialog, which passes them on to the OverviewChanges given to Run.
 * Those reports take effect only while Run executes the dialog. Callers read, set, show and hide
 * each row's controls by row number.
 */
#include "ui/overview_dialog.h"

#include <memory>

#include "screen/keys.h"
#include "startup/message_defaults.h"
#include "ui/controls.h"
#include "ui/help_window.h"
#include "ui/message_box.h"

namespace korvant {
namespace {

constexpr int kScreenRows = 25;
constexpr int kDialogWidth = 80;

// Columns of a row.
constexpr int kCheckBoxLeft = 2, kCheckBoxRight = 7;
constexpr int kTitleLeft = 8, kTitleRight = 37;
constexpr int kDirLeft = 39, kDirRight = 69;
constexpr int kSizeLeft = 70, kSizeRight = 79;
constexpr int kTotalLeft = 2, kTotalRight = 23;

// Centres the full-width dialog vertically: height 11 gives top row 7.
Rect DialogBounds(int height) {
  int top = (kScreenRows - height) / 2;
  return Rect(0, top, kDialogWidth, top + height);
}

}  // namespace

// With 3 rows the height goes 7, then 8, then 9 with a top gap of 1. Since 9 < 17, it becomes 11
// with rows two apart. With 21 rows the height reaches 25, and there is no spare row or gap.
OverviewLayout LayoutOverview(int shown) {
  OverviewLayout layout;
  layout.height = shown + 4;
  if (layout.height < kScreenRows) ++layout.height;  // a spare row at the bottom
  if (layout.height < kScreenRows) {
    ++layout.height;
    layout.top_gap = 1;
  }
  // Short dialogs space their rows out, and the shown - 1 extra rows hold the blank rows between
  // them.
  if (layout.height < 17) {
    layout.height += shown - 1;
    layout.row_spacing = 2;
  }
  return layout;
}

RowCheckBox::RowCheckBox(const Rect& bounds, OverviewDialog& dialog, uint8_t row)
    : CheckBoxes(bounds, {" "}), dialog_(dialog), row_(row) {}

void RowCheckBox::Press(int item) {
  // The new mark is read after the base press. The dialog's current view is passed, so focus
  // returns to it after the row is recomputed.
  CheckBoxes::Press(item);
  dialog_.Recompute(row_, Mark(0) ? 1 : 0, {}, dialog_.current());
}

RowDirLine::RowDirLine(const Rect& bounds, OverviewDialog& dialog, uint8_t row, uint8_t mode)
    : DirectoryInputLine(bounds, mode), dialog_(dialog), row_(row) {}

// Typing only marks the row as edited. The change is spread when focus moves elsewhere or OK is
// pressed.
void RowDirLine::TextEditing() { dialog_.RowEdited(row_); }

void RowDirLine::DriveLetterTyped() {
  // The focus stays in the line the user is typing in.
  dialog_.Recompute(row_, dialog_.RowState(row_), text(), this);
}

// rows_ gets one more slot than there are rows, so row numbers index it directly and slot 0 stays
// empty.
OverviewDialog::OverviewDialog(UiContext& ui, const OverviewContent& content)
    : Dialog(Rect(), ui.messages.Text(MessageId::kOverviewTitle)), ui_(ui), rows_(content.rows.size() + 1) {
  OverviewLayout layout = LayoutOverview(static_cast<int>(content.rows.size()));
  // The dialog starts with an empty rectangle and gets its bounds once the height is known.
  SetBounds(DialogBounds(layout.height));
  AddRows(content, layout);
  const int h = layout.height;
  total_ = AddStaticText(*this, content.total_text, kTotalLeft, h - 3, kTotalRight, h - 2);
  // The step-mode box appears only when its catalogue text is not switched off. It is as wide as
  // that text plus 6 columns.
  if (!ui.messages.SwitchedOff(MessageId::kStepModeButton)) {
    std::string step = ui.messages.Text(MessageId::kStepModeButton);
    step_box_ = Insert(std::make_unique<CheckBoxes>(
        Rect(2, h - 2, static_cast<int>(step.size()) + 8, h - 1), std::vector<std::string>{step}));
  }
  AddButtons(h);
}

void OverviewDialog::AddRows(const OverviewContent& content, const OverviewLayout& layout) {
  for (std::size_t i = 0; i < content.rows.size(); ++i) {
    const OverviewRow& entry = content.rows[i];
    const uint8_t row = static_cast<uint8_t>(i + 1);
    // Row 1 sits at top_gap + 1. With row_spacing 2, row 3 sits at top_gap + 5.
    const int y = layout.top_gap + 1 + (row - 1) * layout.row_spacing;
    RowControls& controls = rows_[row];
    if (entry.has_check_box) {
      controls.check_box = Insert(std::make_unique<RowCheckBox>(
          Rect(kCheckBoxLeft, y, kCheckBoxRight, y + 1), *this, row));
      controls.check_box->SetValue(entry.checked ? 1 : 0);
    }
    AddStaticText(*this, entry.title, kTitleLeft, y, kTitleRight, y + 1);
    if (entry.has_dir_line) {
      controls.dir_line = Insert(std::make_unique<RowDirLine>(Rect(kDirLeft, y, kDirRight, y + 1),
                                                              *this, row, entry.dir_line_mode));
      controls.dir_line->SetText(entry.dir_text);
    }
    AddStaticText(*this, entry.size_text, kSizeLeft, y, kSizeRight, y + 1);
  }
}

void OverviewDialog::AddButtons(int height) {
  const Messages& messages = ui_.messages;
  const bool help = ui_.HasHelpBuffer();
  // Without a help button, the group moves 8 columns right, so cancel starts at column 30 instead
  // of 22.
  const int left = (help ? 0 : 8) + 22;
  Rect rect(left, height - 3, left + 27, height - 1);
  AddButton(*this, rect, messages.Text(MessageId::kCancelInstallationButton), cmCancel, bfNormal, 15, 0);
  // The 27-column cancel rectangle shrinks to 13 columns and moves 7 right to hold help and OK.
  rect.Grow(-7, 0);
  rect.Move(7, 0);
  if (help) AddButton(*this, rect, messages.Text(MessageId::kMenuHelp), cmHelpButton, bfNormal, 15, 0);
  AddButton(*this, rect, messages.Text(MessageId::kBoxOkButton), cmOK, bfDefault, 0, 0);
}

Command OverviewDialog::Run(OverviewChanges& changes) {
  // changes_ is set only for the modal run, so the row callbacks do nothing before or after it.
  changes_ = &changes;
  const auto ending = static_cast<Command>(ui_.app.ExecView(*this));
  changes_ = nullptr;
  return ending;
}

void OverviewDialog::HandleEvent(Event& event) {
  // OK is checked before the framework sees it, so a typed directory is spread and the
  // confirmation can still stop OK.
  if (event.what == evCommand && event.command == cmOK) {
    // What was typed counts also when OK comes straight from the line (Enter).
    if (EditedRow() != 0) SpreadEditedRow(nullptr);
    if (!ui_.messages.SwitchedOff(MessageId::kReallyInstallQuestion) &&
        ShowMessageBox(ui_, "", ui_.messages.Text(MessageId::kReallyInstallQuestion), mbYes | mbNo) != cmYes) {
      // Any answer other than yes clears OK, so the dialog stays open.
      ClearEvent(event);
    }
  }
  Dialog::HandleEvent(event);
  const bool help = (event.what == evCommand && event.command == cmHelpButton) ||
                    (event.what == evKeyDown && event.key_code == kbF1);
  // When focus moves to another control, an edited row is spread and focus goes back to the
  // control that received it.
  if (event.what == evBroadcast && event.command == cmReceivedFocus && EditedRow() != 0) {
    SpreadEditedRow(event.source);
  }
  // Whatever is left is consumed, so no event passes beyond the dialog.
  if (event.what != evNothing) ClearEvent(event);
  // Help opens after the event is handled, with the overview still running beneath it.
  if (help) {
    ShowHelpText(ui_, ui_.messages.FormatMessage(HelpStatusDefault(HelpOpenedFrom::kMessageBoxOrOverview),
                                                 MessageId::kHelpStatus));
  }
}

uint8_t OverviewDialog::EditedRow() const { return changes_ != nullptr ? changes_->EditedRow() : 0; }

void OverviewDialog::SpreadEditedRow(View* focus) {
  uint8_t row = EditedRow();
  Recompute(row, RowState(row), DirLineText(row), focus);
}

void OverviewDialog::Recompute(uint8_t row, uint8_t state, std::string_view directory,
                               View* focus) {
  if (changes_ == nullptr) return;  // only the user changes rows, while the dialog runs
  changes_->RowChanged(row, state, directory);
  // Showing or hiding a row hands the focus to the frontmost control; it goes back.
  if (focus != nullptr && focus->GetState(sfVisible)) focus->Select();
}

void OverviewDialog::RowEdited(uint8_t row) {
  if (changes_ != nullptr) changes_->RowEdited(row);
}

uint8_t OverviewDialog::RowState(uint8_t row) const {
  const RowControls* controls = Row(row);
  // 2 means no check box, which also covers row 0 and rows out of range.
  if (controls == nullptr || controls->check_box == nullptr) return 2;
  return controls->check_box->Mark(0) ? 1 : 0;
}

const OverviewDialog::RowControls* OverviewDialog::Row(uint8_t row) const {
  // Row 0, the empty slot, is rejected along with numbers past the last row.
  if (row == 0 || row >= rows_.size()) return nullptr;
  return &rows_[row];
}

bool OverviewDialog::HasCheckBox(uint8_t row) const {
  const RowControls* controls = Row(row);
  return controls != nullptr && controls->check_box != nullptr;
}

bool OverviewDialog::CheckBoxChecked(uint8_t row) const { return RowState(row) == 1; }

void OverviewDialog::SetCheckBox(uint8_t row, bool checked) {
  if (HasCheckBox(row)) rows_[row].check_box->SetValue(checked ? 1 : 0);
}

bool OverviewDialog::HasDirLine(uint8_t row) const {
  const RowControls* controls = Row(row);
  return controls != nullptr && controls->dir_line != nullptr;
}

std::string OverviewDialog::DirLineText(uint8_t row) const {
  return HasDirLine(row) ? rows_[row].dir_line->text() : std::string();
}

void OverviewDialog::SetDirLineText(uint8_t row, std::string_view text) {
  if (HasDirLine(row)) rows_[row].dir_line->SetText(text);
}

void OverviewDialog::ShowRow(uint8_t row, bool shown) {
  const RowControls* controls = Row(row);
  if (controls == nullptr) return;
  // Only the check box and the directory line are shown or hidden; the title and size texts stay.
  for (View* view : {static_cast<View*>(controls->check_box), static_cast<View*>(controls->dir_line)}) {
    if (view == nullptr) continue;
    if (shown) {
      view->Show();
    } else {
      view->Hide();
    }
  }
}

// total_ is set in the constructor before any caller can reach this.
void OverviewDialog::SetTotalText(const std::string& text) { total_->SetText(text); }

}  // namespace korvant
