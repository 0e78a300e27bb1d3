/*
 * Builds every text the user sees. The text comes from the block's own texts, the catalogue entry
 * or the built-in default, and the last two are recoded for the loaded font. Control marks are
 * then expanded, the argument is inserted and the result is cut to 255 bytes. Each finished text
 * goes into a ring of the last eight, which MessageOf searches from the newest back to find the
 * message a shown text was made from.
 */
#include "startup/messages.h"

#include <array>

#include "startup/message_defaults.h"
#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

using CharTable = std::array<unsigned char, 256>;

// Starts from the identity, so a code without a pair maps to itself; a later pair for the same
// code overrides an earlier one.
constexpr CharTable MakeTable(std::initializer_list<std::array<unsigned char, 2>> pairs) {
  CharTable table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (const auto& pair : pairs) table[pair[0]] = pair[1];
  return table;
}

// Code page 852 to the Kamenicky code page of the loaded font. Letters at the same code in
// both code pages (a, i, o, u, e with acute) need no entry; the Slovak l and r letters have
// no Kamenicky form and stay.
constexpr CharTable kToKamenicky = MakeTable({
    {0x85, 0x96}, {0x95, 0x9C}, {0x9B, 0x86}, {0x9C, 0x9F}, {0x9F, 0x87}, {0xA6, 0x92},
    {0xA7, 0x91}, {0xAC, 0x80}, {0xB5, 0x8F}, {0xB7, 0x89}, {0xD2, 0x85}, {0xD4, 0x83},
    {0xD5, 0xA5}, {0xD6, 0x8B}, {0xD8, 0x88}, {0xDE, 0xA6}, {0xE0, 0x95}, {0xE2, 0xA7},
    {0xE5, 0xA4}, {0xE6, 0x9B}, {0xE7, 0xA8}, {0xE9, 0x97}, {0xEB, 0x9A}, {0xEC, 0x98},
    {0xED, 0x9D}, {0xFB, 0x81}, {0xFC, 0x9E}, {0xFD, 0xA9},
});

// Scans forward past each replacement without rescanning it, so inserted text cannot create a new
// match; for example "a|b|" with "|" to "\x03" gives "a\x03b\x03".
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  std::size_t pos = 0;
  for (std::size_t found = text.find(from); found != std::string_view::npos;
       found = text.find(from, pos)) {
    result.append(text.substr(pos, found - pos)).append(to);
    pos = found + from.size();
  }
  return result.append(text.substr(pos));
}

}  // namespace

std::string Messages::LookupMessage(uint16_t number) const {
  // An unloaded catalogue and a missing number give the same marker; because entry numbers are
  // uint8_t, numbers above 255 never match.
  if (!catalog.loaded) return std::string(kMessageNotFound);
  for (const CatalogEntry& entry : catalog.entries) {
    if (entry.number == number) return entry.text;
  }
  return std::string(kMessageNotFound);
}

std::string Messages::FormatMessage(std::string_view default_text, MessageId id,
                                    std::string_view argument) const {
  std::string text;
  // Block texts skip the catalogue and are not recoded, since ConvertCharset runs only in the last
  // branch.
  if (id == MessageId::kBlockDone && !block_texts.block_done.empty()) {
    text = CutTo(block_texts.block_done, 255);
  } else if (id == MessageId::kBlockSkipped && !block_texts.skip.empty()) {
    text = CutTo(block_texts.skip, 255);
  } else if (id == MessageId::kInstallationCancelled && !block_texts.abort.empty()) {
    text = CutTo(block_texts.abort, 255);
  } else {
    text = LookupMessage(MessageNumber(id));
    // An empty catalogue entry differs from the marker, so it yields an empty text and not the
    // default.
    if (text == kMessageNotFound) text = CutTo(default_text, 255);
    ConvertCharset(text);
  }
  // The three characters backslash, 1, 3 become a CR, and each "|" becomes byte 3.
  text = ReplaceAll(ReplaceAll(text, "\\13", "\r"), "|", "\x03");
  // The argument goes in last, so that it is shown exactly as given.
  if (std::size_t dollar = text.find('$'); dollar != std::string::npos) {
    // Only the first "$" is replaced, and at most 255 bytes of the argument go in; "Disk $" with
    // "3" gives "Disk 3". The argument is never rescanned, so a "$" inside it stays.
    std::string with_argument = text.substr(0, dollar);
    with_argument.append(argument.substr(0, 255)).append(text, dollar + 1);
    text = std::move(with_argument);
  }
  // The argument can push the text past 255 bytes, hence the final cut.
  text = CutTo(text, 255);
  // The oldest of the eight slots is overwritten, which leaves room for the title, the text and
  // the buttons of one box.
  recent_[next_recent_] = {id, text};
  next_recent_ = (next_recent_ + 1) % kRememberedTexts;
  return text;
}

std::optional<MessageId> Messages::MessageOf(std::string_view shown_text) const {
  for (std::size_t age = 1; age <= kRememberedTexts; ++age) {
    // Age 1 is the slot written last; with next_recent_ at 3, ages 1 to 8 visit slots 2, 1, 0, 7,
    // 6, 5, 4, 3. Empty texts are skipped, so unused slots match nothing.
    const FormattedText& formatted = recent_[(next_recent_ + kRememberedTexts - age) % kRememberedTexts];
    if (!formatted.text.empty() && formatted.text == shown_text) return formatted.id;
  }
  return std::nullopt;
}

std::string Messages::Text(MessageId id, std::string_view argument) const {
  return FormatMessage(DefaultMessage(MessageNumber(id)), id, argument);
}

void Messages::ConvertCharset(std::string& text) const {
  // Kind 1 maps each byte through Cp852PlainLetter and kind 2 through kToKamenicky; any other kind
  // leaves the bytes as stored.
  if (font_kind == 1) {
    for (char& c : text) c = static_cast<char>(Cp852PlainLetter(static_cast<unsigned char>(c)));
  } else if (font_kind == 2) {
    for (char& c : text) c = static_cast<char>(kToKamenicky[static_cast<unsigned char>(c)]);
  }
}

}  // namespace korvant
