#pragma once
// How the program gets its screen: the terminal, or, for tests, a headless screen that
// follows a screen script (--input-script=FILE), with the last screen written out as UTF-8
// text (--dump-screen=FILE). Also the guarantee that the terminal is restored however the
// program ends.

#include <functional>
#include <string>

#include "screen/screen.h"

namespace korvant {

struct ScreenOptions {
  std::string input_script;  // --input-script=FILE
  std::string dump_screen;   // --dump-screen=FILE
};

// Runs `body` on the screen the options choose and returns the program's exit code:
// - what `body` returns;
// - 2, after one line on standard error, when there is no terminal (standard input or
//   output is not one) and no script, or the script cannot be read;
// - 1 when the screen script does not match what the program shows (the reason and the
//   screen go to standard error).
// The terminal is restored and the last screen written to the dump file however `body`
// ends; an exception from it (a FatalError) passes on after that, so that its report is
// printed on the normal screen.
int RunOnScreen(const ScreenOptions& options, const std::function<int(Screen&)>& body);

}  // namespace korvant
