#include "install_log/logging_prompts.h"

namespace korvant {

std::string AnswerName(uint16_t command) {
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
      return std::to_string(command);
  }
}

uint16_t LoggingPrompts::MessageBox(const std::string& title, const std::string& text, uint16_t flags) {
  // Named before the box is shown: the screen formats its button texts meanwhile.
  std::optional<MessageId> message = messages_.MessageOf(text);
  uint16_t answer = shown_.MessageBox(title, text, flags);
  log_.MessageShown(message ? MessageNumber(*message) : 0, title, text, AnswerName(answer));
  return answer;
}

}  // namespace korvant
