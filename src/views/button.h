#pragma once
// A push button: a title with a "~" hot key, a command it sends when pressed, and a shadow.
// It is pressed by a click, by Space while focused, by Alt with its hot key, by the plain
// hot key when the focused view does not take characters, and by Enter when it is the
// default button. A focused normal button acts as the default while it has the focus.

#include <cstdint>
#include <string>

#include "views/view.h"

namespace korvant {

enum ButtonFlags : uint8_t { bfNormal = 0x00, bfDefault = 0x01 };

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, uint16_t command, uint8_t flags);

  void Draw() override;
  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;

  // Sends the command as a command event through the pending-event slot.
  virtual void Press();

  const std::string& title() const { return title_; }
  uint16_t command() const { return command_; }
  bool is_default() const { return am_default_; }

 private:
  std::string title_;
  uint16_t command_;
  uint8_t flags_;
  bool am_default_;
};

}  // namespace korvant
