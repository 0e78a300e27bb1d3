#pragma once
// Where an unattended run tells what it does: whole lines on a stream (standard error), and,
// when that stream is a terminal, one live line that is rewritten in place until a whole
// line replaces it. A log file or a pipe gets only the whole lines.

#include <cstdio>
#include <string>

namespace korvant {

class ReportLines {
 public:
  // `live` says whether `out` is a terminal that can rewrite its last line.
  ReportLines(std::FILE* out, bool live) : out_(out), live_(live) {}
  ~ReportLines();
  ReportLines(const ReportLines&) = delete;
  ReportLines& operator=(const ReportLines&) = delete;

  // A line of UTF-8 text, written and flushed at once.
  void Line(const std::string& text);
  // Replaces the live line; nothing when the stream is not a terminal.
  void Live(const std::string& text);

 private:
  void ClearLive();

  std::FILE* out_;
  bool live_;
  bool live_shown_ = false;
};

}  // namespace korvant
