#include "script/headless_backend.h"

namespace korvant {

HeadlessBackend::HeadlessBackend(ScreenScript script) : runner_(std::move(script)) {}

std::optional<InputEvent> HeadlessBackend::ReadInput(const ScreenBuffer& buffer) {
  std::optional<InputEvent> input;
  if (waiting_) {
    input = waiting_;
    waiting_.reset();
  } else if (looked_in_vain_) {
    input = runner_.Poll(buffer);
  }
  // Like a person, the script types the next key only after the program has once found
  // nothing to read (and so has done its idle work) since the last one.
  looked_in_vain_ = !input.has_value();
  return input;
}

void HeadlessBackend::WaitForInput(const ScreenBuffer& buffer) {
  if (!waiting_) waiting_ = runner_.Wait(buffer);
}

}  // namespace korvant
