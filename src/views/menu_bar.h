#pragma once
// The top row with direct commands: each item sends its command, there are no sub-menus.
// F10 (the command cmMenu) activates the bar for the arrows, Enter and the hot keys; Alt
// with an item's hot key, the item's own key or a click sends the command at once. Items
// whose command is disabled are shown grey and ignored.

#include <cstdint>
#include <string>
#include <vector>

#include "views/view.h"

namespace korvant {

struct MenuItem {
  std::string text;       // with a "~" hot key
  uint16_t command = 0;
  uint16_t key_code = 0;  // a key that sends the command from anywhere, or 0
  std::string key_text;   // how that key is named ("F1"), for the record
};

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, std::vector<MenuItem> items);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  const std::vector<MenuItem>& items() const { return items_; }
  bool active() const { return active_; }

 private:
  int ItemAt(int x) const;
  bool Enabled(int item) const;
  int NextEnabled(int from, int step) const;
  void Choose(int item);
  // The bar takes the keys until an item is chosen or Esc leaves it.
  void Track(int first);

  std::vector<MenuItem> items_;
  bool active_ = false;
  int selected_ = -1;
};

}  // namespace korvant
