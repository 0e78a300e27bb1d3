#pragma once
// The banner: the current block's banner text across the top rows of the screen, kept
// from block to block until a block brings another one, and the placing of the run's
// dialogs below it.

#include <string>
#include <string_view>

#include "ui/help_viewer.h"
#include "ui/ui_context.h"

namespace korvant {

// The top row of a dialog of the installation run: the row below the banner, never below
// row 8; `without_banner` when there is no banner text.
int RunDialogTop(std::string_view banner_text, int without_banner);

class BannerPanel {
 public:
  explicit BannerPanel(UiContext& ui) : ui_(ui) {}
  ~BannerPanel() { Remove(); }
  BannerPanel(const BannerPanel&) = delete;
  BannerPanel& operator=(const BannerPanel&) = delete;

  // Replaces the banner by a viewer of the text over rows 0 to its line count (at most 6),
  // full width, without a frame. An empty text leaves the banner as it is.
  void Show(const std::string& text);
  void Remove();
  const HelpViewer* view() const { return view_; }

 private:
  UiContext& ui_;
  std::string text_;  // the viewer shows this copy
  HelpViewer* view_ = nullptr;
};

}  // namespace korvant
