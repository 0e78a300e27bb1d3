#pragma once
// The installer's start-up sequence, from the platform probe to the end of the application.

#include <string>
#include <string_view>
#include <vector>

#include "startup/installer.h"

namespace korvant {

// PlatformKind from the DOS version the host stands in for.
uint8_t ProbePlatform(const DosServices& dos);

// FontHeight: 14 or 16 when an 80-column text mode shows such a font, else 0.
void ProbeFontHeight(StartupState& state);

// Runs the whole installer; returns the exit code. A fatal run-time error leaves as a
// FatalError exception.
int RunStartupSequence(Installer& installer, std::string_view program_path,
                       const std::vector<std::string>& args);

}  // namespace korvant
