#pragma once
// What shows the screen buffer and delivers input: the terminal, or a headless screen that
// follows a screen script.

#include <optional>

#include "screen/input_event.h"
#include "screen/screen_buffer.h"

namespace korvant {

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;

  // Shows the buffer as it is now.
  virtual void Show(const ScreenBuffer& buffer) = 0;

  // The next input event if one is waiting; never blocks.
  virtual std::optional<InputEvent> ReadInput(const ScreenBuffer& buffer) = 0;

  // Blocks until input is waiting. The buffer is what the user sees while waiting.
  virtual void WaitForInput(const ScreenBuffer& buffer) = 0;

  // Hands the terminal to another program and takes it back.
  virtual void Suspend() {}
  virtual void Resume() {}

  virtual void Beep() {}
};

}  // namespace korvant
