#pragma once
// The desktop between the menu bar and the status line, with a background view that a
// derived desktop can replace.

#include <memory>

#include "views/group.h"

namespace korvant {

// Fills its area with one pattern character in the desktop colour.
class Background : public View {
 public:
  Background(const Rect& bounds, uint8_t pattern);
  void Draw() override;
  Palette GetPalette() const override;
  uint8_t pattern() const { return pattern_; }

 private:
  uint8_t pattern_;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  // Inserts the view MakeBackground returns, over the desktop's whole extent. Called once
  // by whoever creates the desktop, after construction, so that a derived desktop's
  // MakeBackground is used.
  void InitBackground();
  // The default is the light shade 0xB0 in the desktop colour.
  virtual std::unique_ptr<View> MakeBackground(const Rect& extent);

  View* background() const { return background_; }

 private:
  View* background_ = nullptr;
};

}  // namespace korvant
