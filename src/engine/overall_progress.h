#pragma once
// The progress of the whole installation: a panel across the bottom rows of the screen,
// made once per run before the first block's data is unpacked, with a bar that only grows.

#include <cstdint>

#include "engine/run_state.h"
#include "startup/messages.h"
#include "startup/user_prompts.h"

namespace korvant {

// Shows the panel with its label and an empty bar; from now on UpdateOverallBar draws.
void ShowOverallPanel(UserPrompts& prompts, const Messages& messages, RunState& run);

// Draws the bar again when its percentage grew: OverallDone of `overall_total` plus 0.9 %, so
// that a tenth of a percent shows as 1 % and 99.1 % as 100 %; at most 100. Nothing happens
// before the panel exists or while OverallTotal is 0.
void UpdateOverallBar(UserPrompts& prompts, RunState& run, int32_t overall_total);

}  // namespace korvant
