#pragma once
// The message box: every question, warning and error of the installer. A modal dialog,
// centred horizontally with its top on row 6, sized from its text, with the buttons the
// flags ask for; it returns the command of the button that closed it.

#include <cstdint>
#include <string_view>

#include "startup/user_prompts.h"  // the flags mbRetry ... mbHelp
#include "views/window.h"
#include "ui/ui_context.h"

namespace korvant {

// Holds the box's text and buttons; ends on the yes, no and retry buttons and shows the
// general help text on the help button, staying open under it.
class MessageDialog : public Dialog {
 public:
  MessageDialog(UiContext& ui, std::string_view title, std::string_view text, uint8_t flags);
  void HandleEvent(Event& event) override;

 private:
  static Rect Bounds(std::string_view text, uint8_t flags, bool help_button);

  UiContext& ui_;
};

// Shows the box and returns cmOK, cmCancel, cmYes, cmNo or cmRetry. A box with only a yes button returns
// cmYes, one with only an OK button cmOK, however it was closed (the help button aside).
// Title and text are code page 852, at most 255 bytes; lines end with CR, a line that
// starts with byte 3 is centred. A box too large for the screen is clamped to it.
Command ShowMessageBox(UiContext& ui, std::string_view title, std::string_view text,
                       uint8_t flags);

}  // namespace korvant
