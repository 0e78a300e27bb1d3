#pragma once
// The installer's start-up up to the application: platform, command line, package, scenario.
// Building and running the application is the program's own step (app/startup_sequence.h).

#include <string>
#include <string_view>
#include <vector>

#include "startup/installer.h"

namespace korvant {

// PlatformKind from the DOS version the host stands in for.
uint8_t ProbePlatform(const DosServices& dos);

// FontHeight: 14 or 16 when an 80-column text mode shows such a font, else 0.
void ProbeFontHeight(StartupState& state);

// The start-up up to the application: platform, command line, package, scenario, the head
// of the package header. A fatal run-time error leaves as a FatalError exception.
void RunStartupBeforeApplication(Installer& installer, std::string_view program_path,
                                 const std::vector<std::string>& args);

}  // namespace korvant
