#pragma once
// The installer's desktop: its background is the package's picture, or the light shade when
// the package carries none.

#include <memory>
#include <string>
#include <vector>

#include "views/desktop.h"

namespace korvant {

class DesktopBackground : public Background {
 public:
  // `picture` is the package's BackgroundPicture: 80 x 23 cells of character and attribute,
  // or empty for the shade.
  DesktopBackground(const Rect& bounds, const std::string& picture);

  // The picture as rows of the view's width from its top-left cell, or the shade line
  // repeated on every row.
  void Draw() override;

  bool has_picture() const { return !picture_.empty(); }

 private:
  std::vector<Cell> shade_line_;
  std::vector<Cell> picture_;  // 80 x 23 cells, row after row; empty: no picture
};

class InstallerDesktop : public Desktop {
 public:
  // The background shows `picture` (see DesktopBackground), which outlives the desktop.
  InstallerDesktop(const Rect& bounds, const std::string& picture);
  std::unique_ptr<View> MakeBackground(const Rect& extent) override;

 private:
  const std::string& picture_;
};

}  // namespace korvant
