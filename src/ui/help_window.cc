#include "ui/help_window.h"

#include <algorithm>
#include <memory>

#include "screen/screen_buffer.h"
#include "text/text_buffer.h"

namespace korvant {
namespace {

constexpr int kWideLine = 70;
constexpr int kMaxTextRows = 19;
constexpr int kTopRow = 3;
constexpr std::size_t kTitleCapacity = 255;
// Lines that start 255 bytes or more into the text are not measured; line n starts at
// least n - 1 bytes in, so no line after this one can count.
constexpr int kLastMeasuredLine = 256;

}  // namespace

HelpWindow::HelpWindow(const Rect& bounds, std::string title, std::string_view text,
                       uint16_t* exit_key)
    : Dialog(bounds, std::move(title)) {
  Rect inside = GetExtent();
  inside.Grow(-1, -1);
  viewer_ = Insert(std::make_unique<HelpViewer>(inside, text, exit_key));
}

TextMeasure MeasureText(std::string_view text) {
  TextMeasure measure;
  measure.lines = static_cast<int>(std::count(text.begin(), text.end(), '\r')) + 1;
  int last = std::min(measure.lines, kLastMeasuredLine);
  for (int line = 1; line <= last; ++line) {
    int length = VisibleLength(GetTextLine(text, line));
    measure.width = std::max(measure.width, length);
    if (length >= kWideLine) break;
  }
  return measure;
}

void ShowHelpText(UiContext& ui, std::string_view title) {
  title = title.substr(0, kTitleCapacity);
  std::string_view text = ui.HelpText();
  TextMeasure measure = MeasureText(text);
  int width = measure.width > kWideLine ? kScreenWidth : measure.width + 8;
  width = std::max(width, static_cast<int>(title.size()) + 10);
  width = std::min(width, kScreenWidth);  // a very long title must not push it off the screen
  int rows = std::min(measure.lines, kMaxTextRows);
  int left = (kScreenWidth - width) / 2;
  HelpWindow window(Rect(left, kTopRow, left + width, rows + kTopRow + 2), std::string(title),
                    text, &ui.help_exit_key);
  ui.app.ExecView(window);
}

}  // namespace korvant
