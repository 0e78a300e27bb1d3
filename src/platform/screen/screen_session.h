#pragma once
// How the program gets its screen: the terminal, or, for tests, a headless screen that
// follows a screen script (--input-script=FILE), with the last screen written out as UTF-8
// text (--dump-screen=FILE). Also the guarantee that the terminal is restored however the
// program ends.

#include <functional>
#include <string>
#include <vector>

#include "platform/screen/screen.h"

namespace korvant {

struct ScreenOptions {
  std::string input_script;  // --input-script=FILE
  std::string dump_screen;   // --dump-screen=FILE
};

// Takes --input-script and --dump-screen (with "=VALUE" or the value as the next argument)
// out of `args`. False with a message when an option lacks its value.
bool TakeScreenOptions(std::vector<std::string>& args, ScreenOptions& options,
                       std::string& error);

// Runs `body` on the screen the options choose and returns the program's exit code:
// - what `body` returns;
// - 2, after one line on standard error, when there is no terminal and no script, or the
//   script cannot be read;
// - the code of a FatalError, after the terminal is restored and "Runtime error NNN: ..."
//   is printed on standard error;
// - 1 when the screen script does not match what the program shows (the reason and the
//   screen go to standard error).
// The last screen is written to the dump file when one is named.
int RunOnScreen(const ScreenOptions& options, const std::function<int(Screen&)>& body);

}  // namespace korvant
