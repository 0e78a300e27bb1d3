#pragma once
// The target directory dialog of a block: its directory in a directory input line (unless
// the block has none), and the buttons to stop, skip the block or go on; F1 and the help
// button show the general help text. Its explanation text stands below it.

#include <cstdint>
#include <string>

#include "startup/user_prompts.h"
#include "ui/directory_input_line.h"
#include "ui/input_dialog.h"
#include "ui/ui_context.h"

namespace korvant {

class DirDialog : public InputDialog {
 public:
  // Occupies columns 10 to 69 from row `top`: 9 rows, or 7 without a directory line.
  DirDialog(UiContext& ui, const TargetDirQuestion& question, const std::string& target_dir,
            int top);

  // The directory line; null when the block has none.
  DirectoryInputLine* input_line() const { return input_line_; }

 private:
  DirectoryInputLine* input_line_ = nullptr;
};

// Shows the dialog below the banner, with the explanation text below it. On OK and skip
// `target_dir` takes the line's text.
TargetDirAnswer AskTargetDir(UiContext& ui, const TargetDirQuestion& question, std::string& target_dir);

}  // namespace korvant
