/*
 * Formats the progress texts. A bar is kBarCells cells split by percentage, and the file line is
 * cut to its last 48 characters. The history holds two lines separated by '\r' and scrolls one
 * line per finished file. The headline shows the shortened target directory.
 */
#include "engine/progress_texts.h"

#include <algorithm>

#include "startup/messages.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr char kLightCell = '\xB0';
constexpr char kDarkCell = '\xB2';
constexpr std::size_t kLongestShownDir = 39;
constexpr std::size_t kShownDirTail = 36;

std::string Cells(int percent) {
  // Example: 50 % gives 50 x 49 / 100 = 24 dark cells and 25 light. The clamp keeps a percentage
  // outside 0..100 within the bar.
  int dark = std::clamp(percent * kBarCells / 100, 0, kBarCells);
  return std::string(static_cast<std::size_t>(dark), kDarkCell) +
         std::string(static_cast<std::size_t>(kBarCells - dark), kLightCell);
}

}  // namespace

std::string ProgressBarText(int percent) {
  std::string number = std::to_string(percent);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  return Cells(percent) + number + "%";
}

std::string FirstOverallBarText() { return Cells(0) + " 0%"; }

std::string FileLineText(std::string_view text) {
  std::string line = TrimLeft('\\', text);
  if (line.size() > kFileLineWidth) line.erase(0, line.size() - kFileLineWidth);
  return line;
}

std::string ScrolledHistory(std::string_view history, std::string_view file_line) {
  std::size_t line_break = history.find('\r');
  // Without a '\r' nothing of the old history survives; otherwise the lower line becomes the
  // upper. The new line is cut before its '(' and the whole is capped at kHistoryCapacity.
  std::string scrolled(line_break == std::string_view::npos ? std::string_view() : history.substr(line_break + 1));
  scrolled += '\r';
  scrolled += file_line.substr(0, file_line.find('('));
  return CutTo(scrolled, kHistoryCapacity);
}

std::string EmptyHistory() { return EmptyFileLine() + '\r' + EmptyFileLine(); }

std::string InstallingIntoText(const Messages& messages, std::string_view target_dir) {
  // Example: a 45-character directory shows as "..." and its last 36 characters, 39 in all.
  std::string shown = target_dir.size() > kLongestShownDir
                          ? "..." + std::string(target_dir.substr(target_dir.size() - kShownDirTail))
                          : std::string(target_dir);
  return messages.Text(MessageId::kInstallingInto, UpperCase(shown));
}

// 64-bit operands keep part x 100 from overflowing for 32-bit inputs.
int64_t Percent(int64_t part, int64_t whole) { return whole > 0 ? part * 100 / whole : 0; }

}  // namespace korvant
