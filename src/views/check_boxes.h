#pragma once
// A column of check boxes, one item per row, each with a "~" hot key. The value holds one
// bit per item (bit 0 for the first). Space, a click or the hot key presses an item; a
// derived class extends Press to act on it.

#include <cstdint>
#include <string>
#include <vector>

#include "views/view.h"

namespace korvant {

class CheckBoxes : public View {
 public:
  CheckBoxes(const Rect& bounds, std::vector<std::string> items);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  uint16_t value() const { return value_; }
  void SetValue(uint16_t value);
  bool Mark(int item) const { return (value_ >> item & 1) != 0; }
  int selected_item() const { return selected_; }

  // Toggles the item's box.
  virtual void Press(int item);

 private:
  void Choose(int item);

  std::vector<std::string> items_;
  uint16_t value_ = 0;
  int selected_ = 0;
};

}  // namespace korvant
