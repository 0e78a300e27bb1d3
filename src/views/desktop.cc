/*
 * Fills the desktop with a background view made by the overridable MakeBackground. InitBackground
 * inserts it once, sized to the desktop's own extent, and ignores later calls.
 */
#include "views/desktop.h"

namespace korvant {

Background::Background(const Rect& bounds, uint8_t pattern) : View(bounds), pattern_(pattern) {}

void Background::Draw() {
  uint8_t colour = MapColour(1);
  // Each row repeats the pattern across the full width.
  for (int y = 0; y < size().y; ++y) WriteChars(0, y, pattern_, colour, size().x);
}

Palette Background::GetPalette() const {
  static constexpr uint8_t kPalette[] = {kAppBackground};
  return kPalette;
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {}

void Desktop::InitBackground() {
  if (background_ != nullptr) return;
  if (auto background = MakeBackground(GetExtent())) background_ = Insert(std::move(background));
}

std::unique_ptr<View> Desktop::MakeBackground(const Rect& extent) {
  return std::make_unique<Background>(extent, 0xB0);
}

}  // namespace korvant
