#include "startup/messages.h"

#include "text/strings.h"

namespace korvant {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

}  // namespace

std::string Messages::LookupMessage(uint16_t number) const {
  if (!catalog.loaded) return std::string(kMessageNotFound);
  for (const CatalogEntry& entry : catalog.entries) {
    if (entry.number == number) return entry.text;
  }
  return std::string(kMessageNotFound);
}

std::string Messages::FormatMessage(std::string_view default_text, uint16_t number,
                                    std::string_view argument) const {
  std::string text;
  if (number == 71 && !block_texts.block_done.empty()) {
    text = CutTo(block_texts.block_done, 255);
  } else if (number == 61 && !block_texts.skip.empty()) {
    text = CutTo(block_texts.skip, 255);
  } else if (number == 102 && !block_texts.abort.empty()) {
    text = CutTo(block_texts.abort, 255);
  } else {
    text = LookupMessage(number);
    if (text == kMessageNotFound) text = CutTo(default_text, 255);
    ConvertCharset(text);
  }
  ReplaceAll(text, "\\13", "\r");
  ReplaceAll(text, "|", "\x03");
  if (std::size_t dollar = text.find('$'); dollar != std::string::npos) {
    text.replace(dollar, 1, argument);
  }
  return CutTo(text, 255);
}

void Messages::ConvertCharset(std::string&) const {
  // The code page conversions arrive with the message catalogue.
}

}  // namespace korvant
