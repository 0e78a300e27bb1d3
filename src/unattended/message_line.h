#pragma once
// A message box as one line of UTF-8 text: "korvant: [61] Upozornění: Instalace souborů na
// disk vynechána. Pokračujeme další částí instalace".

#include <optional>
#include <string>
#include <string_view>

#include "startup/message_id.h"

namespace korvant {

// `title` and `text` as the box shows them (code page 852, lines broken at CR, a line that
// begins with byte 3 centred); `message` is the text's message, when known.
std::string MessageLine(std::optional<MessageId> message, std::string_view title, std::string_view text);

// A shown text on one line, in UTF-8: its lines joined by one blank, the centring marks and
// the blanks that laid it out dropped.
std::string OneLineUtf8(std::string_view text);

}  // namespace korvant
