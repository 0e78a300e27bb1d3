#include "unattended/report_lines.h"

namespace korvant {

ReportLines::~ReportLines() { ClearLive(); }

void ReportLines::ClearLive() {
  if (!live_shown_) return;
  // Back to the start of the line and erase it, so that a shorter text leaves no tail.
  std::fputs("\r\033[K", out_);
  live_shown_ = false;
}

void ReportLines::Line(const std::string& text) {
  ClearLive();
  std::fputs(text.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void ReportLines::Live(const std::string& text) {
  if (!live_) return;
  ClearLive();
  std::fputs(text.c_str(), out_);
  std::fflush(out_);
  live_shown_ = true;
}

}  // namespace korvant
