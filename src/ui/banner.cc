/*
 * Shows the banner as a HelpViewer inserted into the application, and works out where the run's
 * dialogs start below it. BannerPanel holds at most one inserted viewer: Show removes the previous
 * one before inserting, and the destructor removes the last.
 */
#include "ui/banner.h"

#include <algorithm>
#include <memory>

#include "text/text_buffer.h"

namespace korvant {
namespace {

constexpr int kMaxBannerRows = 6;
constexpr int kLowestDialogTop = 8;

}  // namespace

int RunDialogTop(std::string_view banner_text, int without_banner) {
  if (banner_text.empty()) return without_banner;
  // For example, a two-line banner puts dialogs at row 3, and a ten-line banner gives min(8, 11) =
  // 8.
  return std::min(kLowestDialogTop, LineCount(banner_text) + 1);
}

void BannerPanel::Show(const std::string& text) {
  if (text.empty()) return;
  Remove();
  text_ = text;
  int rows = std::min<int>(LineCount(text_), kMaxBannerRows);
  // Rows are capped at six, so a longer banner is clipped to the top six rows and the rest can
  // only be reached by scrolling.
  view_ = ui_.app.Insert(
      std::make_unique<HelpViewer>(Rect(0, 0, kScreenWidth, rows), text_, &ui_.help_exit_key));
  // Repainting and presenting right away makes the banner visible before any dialog starts
  // running.
  ui_.app.Repaint();
  ui_.app.screen().Present();
}

void BannerPanel::Remove() {
  if (view_ == nullptr) return;
  ui_.app.Remove(view_);
  // Resetting the pointer makes a second Remove, such as the one in the destructor, do nothing.
  view_ = nullptr;
}

}  // namespace korvant
