#pragma once
// Small helpers with which the installer's dialogs create their buttons and texts, and the
// highlighted text kind.

#include <cstdint>
#include <string_view>

#include "views/button.h"
#include "views/group.h"
#include "views/static_text.h"

namespace korvant {

// A static text drawn in the colour of entry 13 of its owner's palette.
class HighlightText : public StaticText {
 public:
  using StaticText::StaticText;
  Palette GetPalette() const override;
};

// Inserts a push button with the title (cut to 80 bytes) in `rect`, then moves `rect` by
// dx columns and dy rows. Returns the button.
Button* AddButton(Group& group, Rect& rect, std::string_view title, uint16_t command,
                  uint8_t button_flags, int dx, int dy);

// Inserts a static text (cut to 255 bytes) over (ax, ay) to (bx, by) and returns it, so
// that the caller can replace its text later.
StaticText* AddStaticText(Group& group, std::string_view text, int ax, int ay, int bx, int by);

// The same with a HighlightText.
HighlightText* AddHighlightText(Group& group, std::string_view text, int ax, int ay, int bx,
                                int by);

}  // namespace korvant
