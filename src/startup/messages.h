#pragma once
// Message texts: every text the user sees has a name (MessageId), a number (1..255) and a
// built-in default; a message catalogue beside the program can replace it, and the block
// being installed can replace its skip, done and cancel messages.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/block_header.h"  // BlockMessageTexts
#include "startup/message_id.h"

namespace korvant {

// What LookupMessage returns when the catalogue is not loaded or lacks the number.
inline constexpr std::string_view kMessageNotFound = "\xFE";

struct CatalogEntry {
  uint8_t number = 0;
  std::string text;  // at most 251 bytes, may be empty
};

struct MessageCatalog {
  bool loaded = false;
  std::vector<CatalogEntry> entries;  // numbers strictly increasing
};

class Messages {
 public:
  MessageCatalog catalog;
  uint8_t font_kind = 0;  // FontKind: 1 plain letters, 2 Kamenicky code page, else as stored
  BlockMessageTexts block_texts;

  // The raw catalogue text for the number, or kMessageNotFound.
  std::string LookupMessage(uint16_t number) const;

  // The displayed text: block text, catalogue text or default; recoded by FontKind;
  // "\13" -> CR, "|" -> 3, the first "$" -> argument (never recoded or scanned); cut at 255.
  std::string FormatMessage(std::string_view default_text, MessageId id,
                            std::string_view argument = {}) const;

  // FormatMessage with the message's built-in default (DefaultMessage); the wrong version
  // and the help status have defaults of their own to pass to FormatMessage
  // (VersionMessageDefault, HelpStatusDefault).
  std::string Text(MessageId id, std::string_view argument = {}) const;

  // Recodes a text in place according to FontKind; the length stays.
  void ConvertCharset(std::string& text) const;

  // A message is switched off by an empty catalogue entry.
  bool SwitchedOff(MessageId id) const { return LookupMessage(MessageNumber(id)).empty(); }

  // The message that a text about to be shown was formatted from: the latest of the last
  // few texts formatted that equals it. The prompts receive finished texts; reports that
  // name a message by its number (the unattended run's lines, the install log) find it here.
  std::optional<MessageId> MessageOf(std::string_view shown_text) const;

 private:
  struct FormattedText {
    MessageId id{};
    std::string text;
  };
  // A title, a text and a few button texts are formatted for one box.
  static constexpr std::size_t kRememberedTexts = 8;
  mutable std::array<FormattedText, kRememberedTexts> recent_{};
  mutable std::size_t next_recent_ = 0;
};

}  // namespace korvant
