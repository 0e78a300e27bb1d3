#pragma once
// Checks of a program that ran in a TmuxSession.

#include <string>

#include "support/tmux_session.h"

namespace korvant {

// The pane shows `exit_line`, and after the program the normal screen is back, the cursor
// shows, mouse reports are off and the line discipline is as the shell left it.
void ExpectTerminalRestored(TmuxSession& tmux, const std::string& exit_line);

}  // namespace korvant
