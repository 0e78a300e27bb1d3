#pragma once
// The screen buffer together with the backend that shows it and delivers input.

#include <memory>
#include <optional>

#include "screen/input_event.h"
#include "screen/screen_backend.h"
#include "screen/screen_buffer.h"

namespace korvant {

class Screen {
 public:
  explicit Screen(std::unique_ptr<ScreenBackend> backend);

  ScreenBuffer& buffer() { return buffer_; }
  const ScreenBuffer& buffer() const { return buffer_; }
  ScreenBackend& backend() { return *backend_; }

  // Shows the buffer when it changed since it was last shown (or `force`).
  void Present(bool force = false);

  // The next input event if one waits; never blocks.
  std::optional<InputEvent> ReadInput();
  // Shows the buffer and blocks until input waits.
  void WaitForInput();

  // Around another program: the terminal is handed over, then taken back; the next
  // Present shows the whole buffer again.
  void Suspend();
  void Resume();

  void Beep() { backend_->Beep(); }

 private:
  std::unique_ptr<ScreenBackend> backend_;
  ScreenBuffer buffer_;
  std::optional<ScreenBuffer> shown_;
};

}  // namespace korvant
