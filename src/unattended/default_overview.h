#pragma once
// The installation overview with nobody in front of it: the entries stay as the catalogue
// checks them and the choice is confirmed at once. Should the engine find the choice wanting
// (too little space) and run the overview again, nobody can change it: the second run gives up.

#include <vector>

#include "startup/overview_display.h"

namespace korvant {

class DefaultOverview : public OverviewDisplay {
 public:
  explicit DefaultOverview(const OverviewContent& content);

  Command Run(OverviewChanges& changes) override;
  bool StepChecked() const override { return false; }

  bool HasCheckBox(uint8_t row) const override;
  bool CheckBoxChecked(uint8_t row) const override;
  void SetCheckBox(uint8_t row, bool checked) override;
  bool HasDirLine(uint8_t row) const override;
  std::string DirLineText(uint8_t row) const override;
  void SetDirLineText(uint8_t row, std::string_view text) override;
  void ShowRow(uint8_t, bool) override {}
  void SetTotalText(const std::string&) override {}

 private:
  // Row `row` (numbered from 1), or nullptr outside the rows.
  const OverviewRow* Row(uint8_t row) const;
  OverviewRow* Row(uint8_t row);

  std::vector<OverviewRow> rows_;
  bool confirmed_ = false;
};

}  // namespace korvant
