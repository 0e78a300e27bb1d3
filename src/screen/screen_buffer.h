#pragma once
// The installer's one screen: 80 x 25 cells, each a code page 852 character byte and an
// attribute byte (background in the high nibble, foreground in the low nibble). Views draw
// into it; backends show it. Writes outside the buffer are dropped, never wrapped.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvant {

inline constexpr int kScreenWidth = 80;
inline constexpr int kScreenHeight = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenBuffer {
 public:
  ScreenBuffer();

  const Cell& at(int x, int y) const { return cells_[y * kScreenWidth + x]; }
  // Puts a cell; positions outside the screen are ignored.
  void Put(int x, int y, Cell cell);
  // Fills the whole screen with one cell.
  void Fill(Cell cell);

  // The hardware cursor: shown at (x, y) when visible, as a block in overwrite mode.
  struct Cursor {
    int x = 0;
    int y = 0;
    bool visible = false;
    bool block = false;
    friend bool operator==(const Cursor&, const Cursor&) = default;
  };
  const Cursor& cursor() const { return cursor_; }
  void SetCursor(Cursor cursor) { cursor_ = cursor; }

  // Row y as UTF-8 text, one glyph per cell.
  std::string RowText(int y) const;
  // `count` cells of row y from column x as UTF-8 text (clipped to the row).
  std::string Text(int x, int y, int count) const;
  // The whole screen as UTF-8 text: 25 lines of 80 glyphs, each ended by a line feed.
  std::string ToText() const;
  // The screen for a human reader: a column ruler and numbered rows, as in failure reports.
  std::string ToFramedText() const;

  friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

 private:
  std::array<Cell, kScreenWidth * kScreenHeight> cells_;
  Cursor cursor_;
};

}  // namespace korvant
