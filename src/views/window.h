#pragma once
// A framed group with a title. The frame is double while the window is selected, with a
// close icon at its top left; Tab and Shift-Tab move the focus among its views.

#include <string>

#include "views/group.h"

namespace korvant {

class Window : public Group {
 public:
  // `title` is code page 852 text, shown centred in the top frame row.
  Window(const Rect& bounds, std::string title);

  void Draw() override;
  void HandleEvent(Event& event) override;
  // While selected, the window commands (cmNext, cmPrev) are enabled.
  void SetState(uint16_t flag, bool enable) override;
  // Windows are grey: every control inside maps its colours into the dialog palette.
  Palette GetPalette() const override { return DialogPalette(); }

  const std::string& title() const { return title_; }
  void SetTitle(std::string title);

 private:
  bool OnCloseIcon(Point local) const;

  std::string title_;
};

// A window that runs modally: Esc gives the command cmCancel, Enter presses the default
// button, and the commands cmOK, cmCancel, cmYes and cmNo end its modal run.
class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);
  void HandleEvent(Event& event) override;
};

}  // namespace korvant
