#include "engine/overall_progress.h"

#include <cmath>

#include "engine/progress_texts.h"
#include "engine/installer.h"

namespace korvant {

void ShowOverallPanel(Installer& installer) {
  installer.prompts->ShowOverallPanel(installer.messages.Text(40), FirstOverallBarText());
  installer.run.overall_panel_shown = true;
}

void UpdateOverallBar(Installer& installer) {
  RunState& run = installer.run;
  if (!run.overall_panel_shown) return;
  int percent = 0;
  int32_t total = installer.package.overall_total;
  if (total > 0) {
    double exact = std::trunc(run.overall_done * 1.0 / total * 100.0 + 0.9);
    percent = exact < 0 ? 0 : exact > 100 ? 100 : static_cast<int>(exact);
  }
  if (percent <= run.overall_shown) return;
  installer.prompts->ShowOverallBar(ProgressBarText(percent));
  run.overall_shown = static_cast<uint8_t>(percent);
}

void AddDoneBytes(int32_t& counter, int64_t count) {
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(count));
}

}  // namespace korvant
