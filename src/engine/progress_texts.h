#pragma once
// The texts of the progress displays: bars, the file line and its history, and the
// headline of the unpacking dialog.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvant {

class Messages;

inline constexpr std::size_t kFileLineWidth = 48;
inline constexpr std::size_t kHistoryCapacity = 2 * kFileLineWidth + 1;
inline constexpr int kBarCells = 49;

// 49 cells, (percent x 49) div 100 of them dark (never more than 49), then the percentage
// right-aligned in three columns and "%".
std::string ProgressBarText(int percent);

// The first text of the overall bar: 49 light cells and " 0%".
std::string FirstOverallBarText();

// The first text of a block's bar: 49 light cells and "  0%".
inline std::string FirstBlockBarText() { return ProgressBarText(0); }

// The file line: `text` without leading backslashes, its last 48 characters when longer.
std::string FileLineText(std::string_view text);

// The history after a file was finished: the lower line of `history` moves up and the
// finished file's line, up to its percentage, becomes the lower line.
std::string ScrolledHistory(std::string_view history, std::string_view file_line);

// The empty history (two blank lines) and the empty file line.
std::string EmptyHistory();
inline std::string EmptyFileLine() { return std::string(kFileLineWidth, ' '); }

// "Instaluji do: " and the target directory in upper case; a directory of more than 39
// characters shows as "..." and its last 36.
std::string InstallingIntoText(const Messages& messages, std::string_view target_dir);

// percent = part x 100 div whole, exact for any 32-bit values; 0 for a whole of 0 or less.
int64_t Percent(int64_t part, int64_t whole);

}  // namespace korvant
