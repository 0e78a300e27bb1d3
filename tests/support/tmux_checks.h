#pragma once
// Checks of a program that ran in a TmuxSession.

#include <string>
#include <utility>

#include "support/tmux_session.h"

namespace korvant {

// The pane shows `exit_line`, and after the program the normal screen is back, the cursor
// shows, mouse reports are off and the line discipline is as the shell left it.
void ExpectTerminalRestored(TmuxSession& tmux, const std::string& exit_line);

// Row and column (in characters, from 0) where `text` first shows on a captured pane;
// (-1, -1) when it does not.
std::pair<int, int> PlaceOf(const std::string& screen, const std::string& text);

}  // namespace korvant
