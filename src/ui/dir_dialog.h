#pragma once
// The target directory dialog of a block: its directory in a directory input line (unless
// the block has none), and the buttons to stop, skip the block or go on; F1 and the help
// button show the general help text. Its explanation text stands below it.

#include <cstdint>
#include <string>

#include "package/user_prompts.h"
#include "platform/views/window.h"
#include "ui/directory_input_line.h"
#include "ui/ui_context.h"

namespace korvant {

class DirDialog : public Dialog {
 public:
  // Occupies columns 10 to 69 from row `top`: 9 rows, or 7 without a directory line.
  DirDialog(UiContext& ui, const TargetDirQuestion& question, const std::string& target_dir,
            int top);

  // The framework dialog's handling, then help (F1 while a help text exists, the help
  // button) and the skip button, which ends the dialog with cmSkip.
  void HandleEvent(Event& event) override;

  // The directory line; null when the block has none.
  DirectoryInputLine* input_line() const { return input_line_; }

 private:
  UiContext& ui_;
  DirectoryInputLine* input_line_ = nullptr;
};

// The buttons of the run's input dialogs, on rows 4 to 8 less `rows_less`: "~P~omoc" when a
// help text exists, "ESC-přerušení instalace", "~V~ynechat" when `skip_button`, "~O~K".
void AddInputDialogButtons(Dialog& dialog, UiContext& ui, int rows_less, bool skip_button);

// Shows the dialog below the banner, with the explanation text below it; a
// TargetDirAnswer. On OK and skip `target_dir` takes the line's text.
uint8_t AskTargetDir(UiContext& ui, const TargetDirQuestion& question, std::string& target_dir);

}  // namespace korvant
