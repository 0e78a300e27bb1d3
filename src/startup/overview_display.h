#pragma once
// The installation overview as the engine's overview loop (ShowOverview) sees it on the
// screen: a dialog of rows built from plain texts and flags, whose controls the engine reads
// and sets, and which tells the engine of every change the user makes in a row. The engine
// keeps the catalogue and works out what a change means for the rows below; the display
// only shows. It lives beside the prompts, which open it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "views/commands.h"

namespace korvant {

// The controls of the overview's rows (1 to 21) and its total line.
class OverviewControls {
 public:
  virtual ~OverviewControls() = default;
  // Whether the row has a check box, and whether it is checked (false without one).
  virtual bool HasCheckBox(uint8_t row) const = 0;
  virtual bool CheckBoxChecked(uint8_t row) const = 0;
  // Checks or clears the row's check box; nothing without one.
  virtual void SetCheckBox(uint8_t row, bool checked) = 0;
  // Whether the row has a directory line, and its text (empty without one).
  virtual bool HasDirLine(uint8_t row) const = 0;
  virtual std::string DirLineText(uint8_t row) const = 0;
  // Replaces the text of the row's directory line; nothing without one.
  virtual void SetDirLineText(uint8_t row, std::string_view text) = 0;
  // Shows or hides the row's check box and directory line.
  virtual void ShowRow(uint8_t row, bool shown) = 0;
  // Replaces the total line.
  virtual void SetTotalText(const std::string& text) = 0;
};

// One row of the overview as it is built.
struct OverviewRow {
  std::string title;             // the entry's BlockTitle
  std::string size_text;         // its size column
  bool has_check_box = false;    // the entry may be left out
  bool checked = false;          // ... and is selected
  bool has_dir_line = false;     // the entry's directory may be typed
  std::string dir_text;          // the directory line's first text
  uint8_t dir_line_mode = 0;     // the entry's BlockFlags: what the line lets the user type
};

// Everything the overview dialog is built from: its rows, numbered from 1 in this order,
// and the first text of its total line.
struct OverviewContent {
  std::vector<OverviewRow> rows;
  std::string total_text;
};

// How the display hands the user's changes in a row to the engine.
class OverviewChanges {
 public:
  virtual ~OverviewChanges() = default;
  // The user changed row `row`: `state` 0 or 1 is the row's selection from now on, 2 keeps
  // it; a non-empty `directory` is the row's directory from now on. Every row below it has
  // been brought up to date through OverviewControls (rows shown or hidden, the total line
  // rewritten) when this returns.
  virtual void RowChanged(uint8_t row, uint8_t state, std::string_view directory) = 0;
  // The user is typing into the directory line of `row`; it counts once it is spread.
  virtual void RowEdited(uint8_t row) = 0;
  // The row being typed into and not yet spread, 0 for none.
  virtual uint8_t EditedRow() const = 0;
};

// The overview dialog. It is on the screen while it runs; between runs it keeps what the
// user left in it.
class OverviewDisplay : public OverviewControls {
 public:
  // Runs the dialog modally, as the user left it the last time, until the user ends it;
  // every change in a row goes to `changes` as it happens. Returns cmOK when the user
  // confirmed the choice (after the confirmation question, where it is asked), otherwise
  // the command that ended the dialog.
  virtual Command Run(OverviewChanges& changes) = 0;
  // Whether the step-by-step check box is checked (false without one).
  virtual bool StepChecked() const = 0;
};

}  // namespace korvant
