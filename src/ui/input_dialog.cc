/*
 * Gives the run's input dialogs their shared behaviour: InputDialog adds help and the skip command
 * on top of the framework dialog's event handling, and AddInputDialogButtons places the buttons
 * whose commands that handling reacts to.
 */
#include "ui/input_dialog.h"

#include "startup/user_prompts.h"
#include "screen/keys.h"
#include "startup/message_defaults.h"
#include "ui/controls.h"
#include "ui/help_window.h"

namespace korvant {

InputDialog::InputDialog(UiContext& ui, const Rect& bounds, std::string title)
    : Dialog(bounds, std::move(title)), ui_(ui) {}

void InputDialog::HandleEvent(Event& event) {
  // The framework dialog handles the event first, and the checks below look at whatever it leaves.
  Dialog::HandleEvent(event);
  bool help = false;
  // F1 counts only while a help text exists, and the help button is added only then too.
  if (event.what == evKeyDown && event.key_code == kbF1 && ui_.HasHelpBuffer()) {
    help = true;
  } else if (event.what == evCommand && event.command == cmHelpButton) {
    help = true;
    ClearEvent(event);
  } else if (event.what == evCommand && event.command == cmSkip) {
    EndModal(cmSkip);
    ClearEvent(event);
  }
  // Help opens modally over this dialog, which stays open beneath it.
  if (help) {
    ShowHelpText(ui_, ui_.messages.FormatMessage(HelpStatusDefault(HelpOpenedFrom::kMenuOrDialog),
                                                 MessageId::kHelpStatus));
  }
}

void AddInputDialogButtons(Dialog& dialog, UiContext& ui, int rows_less, bool skip_button) {
  int m = rows_less;
  if (ui.HasHelpBuffer()) {
    // With rows_less 2, the help button takes rows 2 to 4 and the other buttons take rows 4 to 6.
    Rect help(45, 4 - m, 58, 6 - m);
    AddButton(dialog, help, ui.messages.Text(MessageId::kDialogHelpButton), cmHelpButton, bfNormal, 0, 0);
  }
  Rect rect(2, 6 - m, 29, 8 - m);
  AddButton(dialog, rect, ui.messages.Text(MessageId::kCancelInstallationButton), cmCancel, bfNormal, 21, 0);
  // Narrows the 27-column rectangle by 6 columns on each side for the shorter skip and OK buttons.
  rect.Grow(-6, 0);
  if (skip_button) {
    AddButton(dialog, rect, ui.messages.Text(MessageId::kSkipButton), cmSkip, bfNormal, 15, 0);
  } else {
    // Without a skip button, the rectangle moves right by the same 15 columns that are passed to
    // AddButton with the skip button.
    rect.Move(15, 0);
  }
  AddButton(dialog, rect, ui.messages.Text(MessageId::kDialogOkButton), cmOK, bfDefault, 0, 0);
}

}  // namespace korvant
