#include "ui/file_name_dialog.h"

#include <memory>

#include "package/user_prompts.h"
#include "platform/screen/keys.h"
#include "platform/views/label.h"
#include "ui/controls.h"
#include "ui/help_window.h"

namespace korvant {
namespace {

constexpr int kMaxNameLength = 67;
const Rect kBounds(10, 10, 70, 19);

}  // namespace

FileNameDialog::FileNameDialog(UiContext& ui, std::string_view block_title, std::string_view file_name)
    : Dialog(kBounds, std::string(block_title)), ui_(ui) {
  const Messages& messages = ui.messages;
  input_line_ = Insert(std::make_unique<InputLine>(Rect(12, 2, 58, 3), kMaxNameLength));
  Insert(std::make_unique<Label>(Rect(2, 2, 11, 3),
                                 messages.FormatMessage(Cp852Literal("~J~méno:"), 121), input_line_));
  input_line_->SetText(file_name);

  if (ui.HasHelpBuffer()) {
    Rect help(45, 4, 58, 6);
    AddButton(*this, help, messages.FormatMessage(Cp852Literal("~P~omoc"), 23), cmHelpButton, bfNormal, 0, 0);
  }
  Rect rect(2, 6, 29, 8);
  AddButton(*this, rect, messages.FormatMessage(Cp852Literal("ESC-přerušení instalace"), 24), cmCancel,
            bfNormal, 21, 0);
  rect.Grow(-6, 0);
  AddButton(*this, rect, messages.FormatMessage(Cp852Literal("~V~ynechat"), 25), cmSkip, bfNormal, 15, 0);
  AddButton(*this, rect, messages.FormatMessage(Cp852Literal("~O~K"), 26), cmOK, bfDefault, 0, 0);
}

void FileNameDialog::HandleEvent(Event& event) {
  Dialog::HandleEvent(event);
  bool help_key = event.what == evKeyDown && event.key_code == kbF1 && ui_.HasHelpBuffer();
  bool help_button = event.what == evCommand && event.command == cmHelpButton;
  if (help_key || help_button) {
    ClearEvent(event);
    ShowHelpText(ui_, ui_.messages.FormatMessage(Cp852Literal("<ESC> ukončení nápovědy"), 27));
  } else if (event.what == evCommand && event.command == cmSkip) {
    EndModal(cmSkip);
    ClearEvent(event);
  }
}

uint16_t AskFileName(UiContext& ui, std::string_view block_title, std::string& file_name) {
  FileNameDialog dialog(ui, block_title, file_name);
  uint16_t result = ui.app.ExecView(dialog);
  if (result == cmOK) file_name = dialog.input_line()->text();
  return result;
}

}  // namespace korvant
