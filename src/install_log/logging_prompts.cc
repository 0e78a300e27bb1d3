#include "install_log/logging_prompts.h"

namespace korvant {

std::string AnswerName(Command command) {
  switch (command) {
    case cmOK:
      return "ok";
    case cmCancel:
      return "cancel";
    case cmYes:
      return "yes";
    case cmNo:
      return "no";
    case cmRetry:
      return "retry";
    default:
      return std::to_string(static_cast<int>(command));
  }
}

Command LoggingPrompts::MessageBox(const std::string& title, const std::string& text, uint16_t flags) {
  // Named before the box is shown: the screen formats its button texts meanwhile.
  std::optional<MessageId> message = messages_.MessageOf(text);
  Command answer = shown_.MessageBox(title, text, flags);
  log_.MessageShown(message ? MessageNumber(*message) : 0, title, text, AnswerName(answer));
  return answer;
}

}  // namespace korvant
