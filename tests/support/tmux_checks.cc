/*
 * Checks a program that ran in a TmuxSession: whether the terminal came back to its normal state
 * after exit, and where a text sits on a captured pane.
 */
#include "support/tmux_checks.h"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

namespace korvant {

void ExpectTerminalRestored(TmuxSession& tmux, const std::string& exit_line) {
  ASSERT_TRUE(tmux.WaitFor(exit_line)) << tmux.Capture();
  EXPECT_EQ(tmux.Query("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
  // The modes are padded with spaces and their newlines turned into spaces, so each mode matches
  // only as a whole word: " echo " does not match "-echo".
  std::string modes = " ";
  modes += tmux.ModesAfterExit();
  modes += ' ';
  std::replace(modes.begin(), modes.end(), '\n', ' ');
  for (const char* mode : {" icanon ", " echo ", " isig ", " icrnl ", " ixon "}) {
    EXPECT_NE(modes.find(mode), std::string::npos) << mode << " in " << modes;
  }
}

std::pair<int, int> PlaceOf(const std::string& screen, const std::string& text) {
  std::istringstream lines(screen);
  std::string line;
  for (int row = 0; std::getline(lines, line); ++row) {
    std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i) {
      // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) start a character, so the
      // column counts characters: in "╔═x", x is at column 2.
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    }
    return {row, column};
  }
  return {-1, -1};
}

}  // namespace korvant
