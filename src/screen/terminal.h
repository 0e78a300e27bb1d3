#pragma once
// The screen on the user's own terminal: ncursesw on a Linux terminal, the console on
// Windows. Either shows every byte of the buffer as one glyph of code page 852, delivers the
// same key codes and mouse presses, and gives the terminal back as it found it however the
// program ends.

#include <memory>
#include <string>

#include "screen/screen_backend.h"

namespace korvant {

// Takes over the terminal of standard input and output. Returns nullptr and a one-line
// reason when there is no usable terminal.
std::unique_ptr<ScreenBackend> OpenTerminalScreen(std::string& error);

}  // namespace korvant
