#pragma once
// The installer's start-up sequence, from the platform probe to the end of the application.

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"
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

// Runs the whole installer on the screen; returns the exit code. A fatal run-time error
// leaves as a FatalError exception.
int RunStartupSequence(Installer& installer, Screen& screen, std::string_view program_path,
                       const std::vector<std::string>& args);

}  // namespace korvant
