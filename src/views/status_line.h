#pragma once
// The bottom row with key bindings: each item shows its text and turns its key (or a click
// on it) into its command before the event reaches anyone else. Items whose command is
// disabled are shown grey and ignored.

#include <cstdint>
#include <string>
#include <vector>

#include "views/view.h"

namespace korvant {

struct StatusItem {
  std::string text;       // "~Alt-X~ Konec": the marked part in the key colour
  uint16_t key_code = 0;
  uint16_t command = 0;
};

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusItem> items);

  void Draw() override;
  // Called by the application for every key and for clicks on the line.
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  const std::vector<StatusItem>& items() const { return items_; }

 private:
  int ItemAt(int x) const;

  std::vector<StatusItem> items_;
};

}  // namespace korvant
