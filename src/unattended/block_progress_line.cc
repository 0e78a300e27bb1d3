/*
 * Reports one block's unpacking as text lines. ShowBlockBar takes the percentage from the end of
 * each bar text and rewrites the live line only when it changes. FileWritten counts each file and
 * adds its size by opening it read-only below the target directory. The destructor writes the
 * final line with the percentage, the count and the size. BlockEnded sets the percentage to 100
 * for that final line.
 */
#include "unattended/block_progress_line.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "unattended/message_line.h"

namespace korvant {
namespace {

// The percentage at the end of a bar text ("...▓▓░░ 42%"), or -1.
int PercentOfBar(const std::string& text) {
  std::size_t sign = text.rfind('%');
  if (sign == std::string::npos) return -1;
  std::size_t begin = sign;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
  if (begin == sign) return -1;
  return std::stoi(text.substr(begin, sign - begin));
}

}  // namespace

std::string FilesAndSize(int files, int64_t bytes) {
  char size[32];
  constexpr double kKib = 1024.0;
  // Below 1024 bytes the exact count is shown; below 1 MiB, whole KB rounded up (1025 bytes gives
  // 2 KB); from 1 MiB on, MB with one decimal (1258291 bytes gives 1.2 MB).
  if (bytes < 1024) {
    std::snprintf(size, sizeof size, "%lld bytes", static_cast<long long>(bytes));
  } else if (bytes < 1024 * 1024) {
    std::snprintf(size, sizeof size, "%.0f KB", std::ceil(static_cast<double>(bytes) / kKib));
  } else {
    std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(bytes) / (kKib * kKib));
  }
  return std::to_string(files) + (files == 1 ? " file, " : " files, ") + size;
}

BlockProgressLine::BlockProgressLine(const std::string& block_title, std::string target_dir, DosServices& dos,
                                     ReportLines& lines)
    : title_(OneLineUtf8(block_title)), target_dir_(std::move(target_dir)), dos_(dos), lines_(lines) {}

BlockProgressLine::~BlockProgressLine() { lines_.Line(Headline() + " (" + FilesAndSize(files_, bytes_) + ")"); }

std::string BlockProgressLine::Headline() const { return title_ + ": " + std::to_string(percent_) + " %"; }

void BlockProgressLine::ShowBlockBar(const std::string& text) {
  int percent = PercentOfBar(text);
  // A bar without a percentage, or with the same one, writes nothing, so the live line is
  // rewritten only on a change.
  if (percent < 0 || percent == percent_) return;
  percent_ = percent;
  lines_.Live(Headline());
}

void BlockProgressLine::FileWritten(const std::string& relative_name) {
  ++files_;
  DosFile file = dos_.Open(target_dir_ + "\\" + relative_name, OpenMode::kReadOnly);
  // A file that cannot be opened still counts but adds no bytes.
  if (file.is_open()) bytes_ += file.Size();
}

void BlockProgressLine::BlockEnded() { percent_ = 100; }

}  // namespace korvant
