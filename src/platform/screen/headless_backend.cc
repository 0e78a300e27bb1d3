/*
 * Serves script input: WaitForInput fetches one event ahead, and the next ReadInput hands it out
 * before polling the script again.
 */
#include "platform/screen/headless_backend.h"

namespace korvant {

HeadlessBackend::HeadlessBackend(ScreenScript script) : runner_(std::move(script)) {}

std::optional<InputEvent> HeadlessBackend::ReadInput(const ScreenBuffer& buffer) {
  if (waiting_) {
    std::optional<InputEvent> input = waiting_;
    waiting_.reset();
    return input;
  }
  return runner_.Poll(buffer);
}

void HeadlessBackend::WaitForInput(const ScreenBuffer& buffer) {
  if (!waiting_) waiting_ = runner_.Wait(buffer);
}

}  // namespace korvant
