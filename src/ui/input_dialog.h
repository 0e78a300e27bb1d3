#pragma once
// What the run's input dialogs (the target directory and the file name dialog) share: their
// buttons, help on F1 and on the help button, and the skip button that ends them.

#include <string>

#include "views/window.h"
#include "ui/ui_context.h"

namespace korvant {

class InputDialog : public Dialog {
 public:
  InputDialog(UiContext& ui, const Rect& bounds, std::string title);

  // The framework dialog's handling, then help (F1 while a help text exists, the help
  // button) and the skip button, which ends the dialog with cmSkip.
  void HandleEvent(Event& event) override;

 protected:
  UiContext& ui_;
};

// The buttons of the run's input dialogs, on rows 4 to 8 less `rows_less`: "~P~omoc" when a
// help text exists, "ESC-přerušení instalace", "~V~ynechat" when `skip_button`, "~O~K".
void AddInputDialogButtons(Dialog& dialog, UiContext& ui, int rows_less, bool skip_button);

}  // namespace korvant
