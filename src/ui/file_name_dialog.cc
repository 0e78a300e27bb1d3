/*
 * Builds the file name dialog on the shared input dialog base and runs it modally, copying the
 * entered name back only on OK.
 */
#include "ui/file_name_dialog.h"

#include <memory>

#include "startup/user_prompts.h"
#include "views/label.h"

namespace korvant {
namespace {

constexpr int kMaxNameLength = 67;
const Rect kBounds(10, 10, 70, 19);

}  // namespace

FileNameDialog::FileNameDialog(UiContext& ui, std::string_view block_title, std::string_view file_name)
    : InputDialog(ui, kBounds, std::string(block_title)) {
  // The line holds up to 67 characters over columns 12 to 57. The label over columns 2 to 10 is
  // linked to it.
  input_line_ = Insert(std::make_unique<InputLine>(Rect(12, 2, 58, 3), kMaxNameLength));
  Insert(
      std::make_unique<Label>(Rect(2, 2, 11, 3), ui.messages.Text(MessageId::kFileNameLabel), input_line_));
  input_line_->SetText(file_name);
  // No rows are removed, and the flag is passed as true, unlike the directory dialog where bit
  // 0x10 can turn it off.
  AddInputDialogButtons(*this, ui, 0, true);
}

Command AskFileName(UiContext& ui, std::string_view block_title, std::string& file_name) {
  FileNameDialog dialog(ui, block_title, file_name);
  auto result = static_cast<Command>(ui.app.ExecView(dialog));
  // On cmSkip or cmCancel, `file_name` keeps the name it had before the call.
  if (result == cmOK) file_name = dialog.input_line()->text();
  return result;
}

}  // namespace korvant
