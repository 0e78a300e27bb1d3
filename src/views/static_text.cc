/*
 * Lays a static text out into rows and paints them: each Draw runs LayoutStaticText for the
 * current width, then blanks every row of the view and writes the laid-out rows that fit. Rows
 * beyond the view's height are laid out but not shown.
 */
#include "views/static_text.h"

namespace korvant {
namespace {

constexpr char kLineBreak = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCentre = '\x03';

}  // namespace

std::vector<TextRow> LayoutStaticText(std::string_view text, int width) {
  std::vector<TextRow> rows;
  if (width <= 0) return rows;
  std::size_t pos = 0;
  bool centred = false;
  while (pos < text.size()) {
    if (text[pos] == kCentre) {
      // The centre mark lasts until the end of its line, so every row that line wraps into is
      // centred too.
      centred = true;
      ++pos;
    }
    std::size_t start = pos;
    std::size_t line_end = text.find(kLineBreak, pos);
    if (line_end == std::string_view::npos) line_end = text.size();
    std::size_t end = line_end;
    if (end - start > static_cast<std::size_t>(width)) {
      // Too long: break at the last blank that leaves the row within the width, or cut.
      std::size_t limit = start + width;
      // find_last_of looks at or before limit, so a blank exactly at the width still breaks there.
      // Example: "ab cd" at width 4 breaks at byte 2, giving rows "ab" and "cd".
      std::size_t blank = text.find_last_of(' ', limit);
      while (blank != std::string_view::npos && blank > start && text[blank - 1] == ' ') --blank;
      end = blank != std::string_view::npos && blank > start ? blank : limit;
    }
    std::string_view row = text.substr(start, end - start);
    // Centring rounds down: a 3-byte row at width 10 starts at column 3.
    int column = centred ? (width - static_cast<int>(row.size())) / 2 : 0;
    rows.push_back(TextRow{column, std::string(row)});
    pos = end;
    while (pos < line_end && text[pos] == ' ') ++pos;  // blanks at a wrap are not shown
    if (pos == line_end && pos < text.size()) {
      centred = false;
      ++pos;
      if (pos < text.size() && text[pos] == kLineFeed) ++pos;
    }
  }
  return rows;
}

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {}

Palette StaticText::GetPalette() const {
  static constexpr uint8_t kPalette[] = {kDialogStaticText};
  return kPalette;
}

void StaticText::Draw() {
  uint8_t colour = MapColour(1);
  std::vector<TextRow> rows = LayoutStaticText(text_, size().x);
  for (int y = 0; y < size().y; ++y) {
    WriteChars(0, y, ' ', colour, size().x);
    if (y < static_cast<int>(rows.size())) WriteStr(rows[y].column, y, rows[y].text, colour);
  }
}

void StaticText::SetText(std::string text) {
  text_ = std::move(text);
  DrawView();
}

}  // namespace korvant
