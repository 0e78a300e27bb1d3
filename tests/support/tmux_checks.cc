#include "support/tmux_checks.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace korvant {

void ExpectTerminalRestored(TmuxSession& tmux, const std::string& exit_line) {
  ASSERT_TRUE(tmux.WaitFor(exit_line)) << tmux.Capture();
  EXPECT_EQ(tmux.Query("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
  std::string modes = " ";
  modes += tmux.ModesAfterExit();
  modes += ' ';
  std::replace(modes.begin(), modes.end(), '\n', ' ');
  for (const char* mode : {" icanon ", " echo ", " isig ", " icrnl ", " ixon "}) {
    EXPECT_NE(modes.find(mode), std::string::npos) << mode << " in " << modes;
  }
}

}  // namespace korvant
