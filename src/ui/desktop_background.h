#pragma once
// The installer's desktop: its background is the package's picture, or the light shade when
// the package carries none. Building the background is the moment at which the installer
// loads its message catalogue, the rest of the package header and the block catalogue, so
// that the menu bar and the status line, built after the desktop, show the catalogue's
// texts.

#include <memory>
#include <vector>

#include "views/desktop.h"

namespace korvant {

struct Installer;

class DesktopBackground : public Background {
 public:
  // With the package open: LoadMessageCatalog, ReadPackageHeadTail and, without a scenario,
  // LoadBlockCatalogue, in this order; otherwise the catalogue is marked not loaded and
  // nothing is read. A fatal read error leaves as a FatalError.
  DesktopBackground(const Rect& bounds, Installer& installer);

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
  InstallerDesktop(const Rect& bounds, Installer& installer);
  std::unique_ptr<View> MakeBackground(const Rect& extent) override;

 private:
  Installer& installer_;
};

}  // namespace korvant
