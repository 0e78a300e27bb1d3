/*
 * Draws the overall progress panel once, then redraws its bar only when the rounded-up share of
 * OverallDone in the total grows past the percentage last drawn, which RunState keeps.
 */
#include "engine/overall_progress.h"

#include <cmath>

#include "engine/progress_texts.h"

namespace korvant {

void ShowOverallPanel(UserPrompts& prompts, const Messages& messages, RunState& run) {
  prompts.ShowOverallPanel(messages.Text(MessageId::kOverallProgressTitle), FirstOverallBarText());
  run.overall_panel_shown = true;
}

void UpdateOverallBar(UserPrompts& prompts, RunState& run, int32_t overall_total) {
  if (!run.overall_panel_shown) return;
  int percent = 0;
  int32_t total = overall_total;
  if (total > 0) {
    // Example: 5 of 400 done gives 1.25 + 0.9 = 2.15, truncated to 2 %.
    double exact = std::trunc(run.overall_done * 1.0 / total * 100.0 + 0.9);
    percent = exact < 0 ? 0 : exact > 100 ? 100 : static_cast<int>(exact);
  }
  if (percent <= run.overall_shown) return;
  prompts.ShowOverallBar(ProgressBarText(percent));
  run.overall_shown = static_cast<uint8_t>(percent);
}

}  // namespace korvant
