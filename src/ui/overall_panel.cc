/*
 * Draws the overall progress panel as three highlight texts. The bar is inserted last and covers
 * label columns 26 to 29.
 */
#include "ui/overall_panel.h"

#include "ui/controls.h"
#include "ui/frame_string.h"

namespace korvant {

StaticText* AddOverallPanel(Application& app, std::string_view label, std::string_view bar) {
  AddHighlightText(app, FrameString(kScreenWidth, 3), 0, 22, kScreenWidth, 25);
  AddHighlightText(app, label, 1, 23, 30, 24);
  return AddHighlightText(app, bar, 26, 23, 79, 24);
}

}  // namespace korvant
