/*
 * Pairs a backend with the buffer and a copy of what was last shown, so Present skips unchanged
 * frames and input calls first show the current contents.
 */
#include "screen/screen.h"

namespace korvant {

Screen::Screen(std::unique_ptr<ScreenBackend> backend) : backend_(std::move(backend)) {}

void Screen::Present(bool force) {
  if (!force && shown_ && *shown_ == buffer_) return;
  backend_->Show(buffer_);
  shown_ = buffer_;
}

std::optional<InputEvent> Screen::ReadInput() {
  Present();
  return backend_->ReadInput(buffer_);
}

void Screen::WaitForInput() {
  Present();
  backend_->WaitForInput(buffer_);
}

void Screen::Suspend() {
  backend_->Suspend();
  shown_.reset();
}

void Screen::Resume() { backend_->Resume(); }

}  // namespace korvant
