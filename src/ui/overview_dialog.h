#pragma once
// The installation overview on the screen: a full-width dialog with one row per shown
// catalogue entry (check box, title, directory line, size), the total of the selected
// sizes, the step-by-step check box and the buttons. It is the overview's display: every
// change in a row goes to the engine at once, which spreads it to the rows below.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "startup/overview_display.h"
#include "views/check_boxes.h"
#include "views/static_text.h"
#include "views/window.h"
#include "ui/directory_input_line.h"
#include "ui/ui_context.h"

namespace korvant {

class OverviewDialog;

// The height of the dialog and where its rows stand, for n shown entries.
struct OverviewLayout {
  int height = 0;
  int top_gap = 0;      // rows start on line top_gap + 1
  int row_spacing = 1;  // 1, or 2 when the rows have room for a blank line between them
};
OverviewLayout LayoutOverview(int shown);

// The check box of a row; its one item is a blank. Pressing it spreads the choice.
class RowCheckBox : public CheckBoxes {
 public:
  RowCheckBox(const Rect& bounds, OverviewDialog& dialog, uint8_t row);
  void Press(int item) override;

 private:
  OverviewDialog& dialog_;
  uint8_t row_;
};

// The directory line of a row: typing marks the row as edited (spread when the focus moves
// or on OK); a drive letter typed over the drive is spread at once.
class RowDirLine : public DirectoryInputLine {
 public:
  RowDirLine(const Rect& bounds, OverviewDialog& dialog, uint8_t row, uint8_t mode);

 protected:
  void TextEditing() override;
  void DriveLetterTyped() override;

 private:
  OverviewDialog& dialog_;
  uint8_t row_;
};

class OverviewDialog : public Dialog, public OverviewDisplay {
 public:
  // Builds the dialog of `content`: its rows, the total line, the step-by-step check box
  // (unless kStepModeButton is switched off) and the buttons.
  OverviewDialog(UiContext& ui, const OverviewContent& content);

  // Runs the dialog modally in the application; the rows' changes go to `changes`.
  Command Run(OverviewChanges& changes) override;
  bool StepChecked() const override { return step_box_ != nullptr && step_box_->Mark(0); }

  // OK (with the question, unless kReallyInstallQuestion is switched off), help on F1 and the
  // help button, and an edited row spread when the focus moves.
  void HandleEvent(Event& event) override;

  // Hands a change in `row` to the engine, which spreads it, and gives `focus` the focus
  // again, should the spread have moved it.
  void Recompute(uint8_t row, uint8_t state, std::string_view directory, View* focus);
  // Marks the row as being typed into.
  void RowEdited(uint8_t row);
  // The selection state to spread for the row: its check box, or 2 (keep) without one.
  uint8_t RowState(uint8_t row) const;

  // OverviewControls
  bool HasCheckBox(uint8_t row) const override;
  bool CheckBoxChecked(uint8_t row) const override;
  void SetCheckBox(uint8_t row, bool checked) override;
  bool HasDirLine(uint8_t row) const override;
  std::string DirLineText(uint8_t row) const override;
  void SetDirLineText(uint8_t row, std::string_view text) override;
  void ShowRow(uint8_t row, bool shown) override;
  void SetTotalText(const std::string& text) override;

 private:
  struct RowControls {
    RowCheckBox* check_box = nullptr;
    RowDirLine* dir_line = nullptr;
  };

  void AddRows(const OverviewContent& content, const OverviewLayout& layout);
  void AddButtons(int height);
  // The row being typed into and not yet spread, 0 for none.
  uint8_t EditedRow() const;
  void SpreadEditedRow(View* focus);
  const RowControls* Row(uint8_t row) const;

  UiContext& ui_;
  OverviewChanges* changes_ = nullptr;  // while Run runs
  std::vector<RowControls> rows_;       // index 0 unused
  CheckBoxes* step_box_ = nullptr;
  StaticText* total_ = nullptr;
};

}  // namespace korvant
