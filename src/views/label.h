#pragma once
// A text with a "~" hot key that belongs to another view (its link): the hot key or a click
// focuses the link, and the label lights up while the link has the focus.

#include <string>

#include "views/view.h"

namespace korvant {

class Label : public View {
 public:
  Label(const Rect& bounds, std::string text, View* link);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  View* link() const { return link_; }

 private:
  std::string text_;
  View* link_;
};

}  // namespace korvant
