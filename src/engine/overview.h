#pragma once
// The installation overview: before anything is copied, the user chooses from the block
// catalogue which blocks are installed and where, and whether the run asks block by block.
// On confirmation the free space and every selected target directory are checked.

#include "engine/run_state.h"
#include "package/package_header.h"
#include "startup/startup_state.h"
#include "system/system_change.h"

namespace korvant {

// Shows the overview of the start-up state's block catalogue (after the help text, when the
// package asks for it) and returns true when the installation is to go on. Sets every
// catalogue entry's selection and directory, StepMode and OverallTotal, and has made every
// selected entry's directory. False when the
// user declined, when nothing is selected, or when more than 21 entries would be shown (the
// catalogue is then dropped, so that a later run asks block by block).
bool ShowOverview(const SystemChange& change, StartupState& state, PackageHeader& package, RunState& run);

}  // namespace korvant
