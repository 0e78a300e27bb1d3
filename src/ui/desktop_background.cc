/*
 * Draws the installer desktop's background, either from the package picture or from a repeated
 * shade line. InstallerDesktop keeps a reference to the picture string and passes it to every
 * background it makes.
 */
#include "ui/desktop_background.h"

#include <algorithm>
#include <span>


namespace korvant {
namespace {

constexpr uint8_t kShadeChar = 0xB0;
constexpr uint8_t kShadeAttr = 0x71;  // blue on light grey
constexpr int kPictureWidth = 80;

std::vector<Cell> PictureCells(const std::string& bytes) {
  // Each pair of bytes becomes one cell: byte 2i is the character and byte 2i+1 the attribute. An
  // odd last byte is dropped, so 5 bytes give 2 cells.
  std::vector<Cell> cells(bytes.size() / 2);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i] = Cell{static_cast<uint8_t>(bytes[2 * i]), static_cast<uint8_t>(bytes[2 * i + 1])};
  }
  return cells;
}

}  // namespace

DesktopBackground::DesktopBackground(const Rect& bounds, const std::string& picture)
    : Background(bounds, ' ') {
  picture_ = PictureCells(picture);
  // The shade line is built only when there is no picture, so a background with a picture keeps it
  // empty.
  if (picture_.empty()) shade_line_.assign(kPictureWidth, Cell{kShadeChar, kShadeAttr});
}

void DesktopBackground::Draw() {
  int width = size().x;
  for (int y = 0; y < size().y; ++y) {
    std::span<const Cell> row;
    if (picture_.empty()) {
      row = shade_line_;
    } else {
      // Row y of the view starts y × width cells into the picture. The picture rows line up on
      // screen only when the view is as wide as the picture.
      std::size_t first = static_cast<std::size_t>(y) * width;
      // Drawing stops at the first row that starts past the end of the picture.
      if (first >= picture_.size()) break;
      row = std::span<const Cell>(picture_).subspan(first);
    }
    // Each row is cut to the view's width. A picture tail shorter than the width, or the 80-cell
    // shade line on a wider view, writes fewer cells.
    WriteCells(0, y, row.first(std::min<std::size_t>(row.size(), width)));
  }
}

InstallerDesktop::InstallerDesktop(const Rect& bounds, const std::string& picture)
    : Desktop(bounds), picture_(picture) {}

std::unique_ptr<View> InstallerDesktop::MakeBackground(const Rect& extent) {
  return std::make_unique<DesktopBackground>(extent, picture_);
}

}  // namespace korvant
