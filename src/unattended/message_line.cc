#include "unattended/message_line.h"

#include "text/cp852.h"

namespace korvant {

std::string OneLineUtf8(std::string_view text) {
  std::string flat;
  bool blank_pending = false;
  for (char c : text) {
    // Line breaks, centring marks and runs of blanks only placed the text in its box; no
    // other control byte may reach the terminal that shows the line.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) {
      blank_pending = !flat.empty();
      continue;
    }
    if (blank_pending) flat += ' ';
    blank_pending = false;
    flat += c;
  }
  return Cp852ToUtf8(flat);
}

std::string MessageLine(std::optional<MessageId> message, std::string_view title, std::string_view text) {
  std::string line = "korvant: ";
  if (message) line += "[" + std::to_string(MessageNumber(*message)) + "] ";
  std::string title_line = OneLineUtf8(title);
  if (!title_line.empty()) line += title_line + ": ";
  return line + OneLineUtf8(text);
}

}  // namespace korvant
