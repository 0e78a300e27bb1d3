#pragma once
// What the installer's own dialogs need besides the framework: the application to run them
// in, the message texts, the general help text and the key that closed the last help
// viewer.

#include <cstdint>
#include <string>
#include <string_view>

#include "views/application.h"
#include "startup/messages.h"

namespace korvant {

struct UiContext {
  Application& app;
  const Messages& messages;
  // HelpText: the general help text; empty when there is none. It belongs to the start-up
  // state and may be replaced block by block, hence a pointer to it.
  const std::string* help_text = nullptr;
  // HelpExitKey: Esc, F3 or Alt-F3 when one of them closed the last help viewer, else 0.
  uint16_t help_exit_key = 0;

  bool HasHelpBuffer() const { return help_text != nullptr && !help_text->empty(); }
  std::string_view HelpText() const {
    return HasHelpBuffer() ? std::string_view(*help_text) : std::string_view();
  }
};

// A code page 852 text written in the source as UTF-8; the source must only use letters
// that code page 852 has.
std::string Cp852Literal(std::string_view utf8);

}  // namespace korvant
