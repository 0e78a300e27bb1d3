/*
 * Stores the cells row by row at index y * 80 + x and renders them as UTF-8 through each byte's
 * code page 852 glyph.
 */
#include "screen/screen_buffer.h"

#include "text/cp852.h"

namespace korvant {

ScreenBuffer::ScreenBuffer() { Fill(Cell{}); }

void ScreenBuffer::Put(int x, int y, Cell cell) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  cells_[y * kScreenWidth + x] = cell;
}

void ScreenBuffer::Fill(Cell cell) { cells_.fill(cell); }

std::string ScreenBuffer::Text(int x, int y, int count) const {
  std::string text;
  if (y < 0 || y >= kScreenHeight) return text;
  // Example of the clipping: Text(-2, 0, 5) starts at column 0 and stops before column 3, giving
  // three cells.
  for (int col = x < 0 ? 0 : x; col < x + count && col < kScreenWidth; ++col) {
    AppendUtf8(text, Cp852Glyph(at(col, y).ch));
  }
  return text;
}

std::string ScreenBuffer::RowText(int y) const { return Text(0, y, kScreenWidth); }

std::string ScreenBuffer::ToText() const {
  std::string text;
  for (int y = 0; y < kScreenHeight; ++y) text += RowText(y) + "\n";
  return text;
}

std::string ScreenBuffer::ToFramedText() const {
  // The four leading spaces match the row prefix (a right-aligned two-digit number and " |"), so
  // ruler column x sits over cell x. The tens line shows a digit only at multiples of ten.
  std::string tens = "    ";
  std::string ones = "    ";
  for (int x = 0; x < kScreenWidth; ++x) {
    tens += x % 10 == 0 ? static_cast<char>('0' + x / 10) : ' ';
    ones += static_cast<char>('0' + x % 10);
  }
  std::string text = tens + "\n" + ones + "\n";
  for (int y = 0; y < kScreenHeight; ++y) {
    if (y < 10) text += ' ';
    text += std::to_string(y);
    text += " |";
    text += RowText(y);
    text += "|\n";
  }
  return text;
}

}  // namespace korvant
