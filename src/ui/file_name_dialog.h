#pragma once
// The dialog that asks for another name when the file a block writes already exists.

#include <string>
#include <string_view>

#include "views/input_line.h"
#include "ui/input_dialog.h"
#include "ui/ui_context.h"

namespace korvant {

// Columns 10 to 69, rows 10 to 18, titled with the block's title: the name in an input line
// of up to 67 characters, and the buttons help (with a help text only), "ESC-přerušení
// instalace" (cmCancel), "~V~ynechat" (cmSkip) and "~O~K" (cmOK, the default).
class FileNameDialog : public InputDialog {
 public:
  FileNameDialog(UiContext& ui, std::string_view block_title, std::string_view file_name);

  InputLine* input_line() const { return input_line_; }

 private:
  InputLine* input_line_;
};

// Runs the dialog modally and returns cmOK (`file_name` then holds the text entered),
// cmSkip or cmCancel.
Command AskFileName(UiContext& ui, std::string_view block_title, std::string& file_name);

}  // namespace korvant
