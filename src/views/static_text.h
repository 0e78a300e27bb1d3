#pragma once
// A text that breaks its lines at byte 13 (CR; an LF right after it is skipped), wraps a
// line longer than the view at blanks (a word longer than the view is cut), and centres
// a line that begins with byte 3 together with the rows it wraps into.

#include <string>
#include <string_view>
#include <vector>

#include "views/view.h"

namespace korvant {

struct TextRow {
  int column = 0;     // where the row's text starts
  std::string text;   // at most the view's width
  friend bool operator==(const TextRow&, const TextRow&) = default;
};

// The rows a static text shows in a view `width` columns wide (all rows, however many).
std::vector<TextRow> LayoutStaticText(std::string_view text, int width);

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);

  void Draw() override;
  Palette GetPalette() const override;

  const std::string& text() const { return text_; }
  // Replaces the text and draws the view again.
  void SetText(std::string text);

 private:
  std::string text_;
};

}  // namespace korvant
