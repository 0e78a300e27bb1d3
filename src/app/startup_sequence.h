#pragma once
// The installer's whole start-up sequence: the start-up up to the application, then the one
// application on the screen. It lives beside the program entry because it is the one place
// that joins the readers and the engine to the user interface.

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"
#include "engine/installer.h"

namespace korvant {

// Runs the whole installer on the screen; returns the exit code. A fatal run-time error
// leaves as a FatalError exception.
int RunStartupSequence(Installer& installer, Screen& screen, std::string_view program_path,
                       const std::vector<std::string>& args);

}  // namespace korvant
