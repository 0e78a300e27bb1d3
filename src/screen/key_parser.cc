/*
 * Turns the bytes a terminal sends into key and mouse events. Feed appends bytes; Next parses one
 * event at a time from the front of what is pending, drops the bytes it used, and holds back a
 * sequence that may still be incomplete until kEscapeTimeoutMs have passed, a time that Deadline
 * reports to the caller. ParseOne dispatches on the first byte: escape sequences (CSI, SS3, Alt
 * prefixes), UTF-8 or a single-byte table, plain characters and control bytes.
 */
#include "screen/key_parser.h"

#include <vector>

#include "screen/keys.h"
#include "text/cp852.h"

namespace korvant {
namespace {

constexpr char kEsc = 0x1B;

bool IsCsiParameter(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsCsiIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsCsiFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// Splits on ';' with empty fields as 0 and other bytes skipped: "" gives none, "1;5" gives {1, 5},
// ";5" gives {0, 5}.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers(1, 0);
  bool any = false;
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // A number stops growing once it reaches 100000, so a long run of digits stays below a
      // million and cannot overflow.
      if (numbers.back() < 100000) numbers.back() = numbers.back() * 10 + (c - '0');
      any = true;
    }
  }
  if (!any && numbers.size() == 1) numbers.clear();
  return numbers;
}

// Modifier bits from the xterm parameter "1 + bits".
uint8_t ModifierParameter(const std::vector<int>& numbers, std::size_t index) {
  // A missing parameter or 1 means no modifiers; otherwise one is subtracted and only the Shift,
  // Alt and Ctrl bits are kept.
  if (numbers.size() <= index || numbers[index] < 2) return 0;
  return static_cast<uint8_t>((numbers[index] - 1) & (kModShift | kModAlt | kModCtrl));
}

// The final letters that both CSI and SS3 use for the cursor keys, Home, End and F1 to F4; any
// other gives 0.
uint16_t CursorKey(char final, uint8_t modifiers) {
  switch (final) {
    case 'A': return ModifiedKey(kbUp, modifiers);
    case 'B': return ModifiedKey(kbDown, modifiers);
    case 'C': return ModifiedKey(kbRight, modifiers);
    case 'D': return ModifiedKey(kbLeft, modifiers);
    case 'H': return ModifiedKey(kbHome, modifiers);
    case 'F': return ModifiedKey(kbEnd, modifiers);
    case 'P': return FunctionKey(1, modifiers);
    case 'Q': return FunctionKey(2, modifiers);
    case 'R': return FunctionKey(3, modifiers);
    case 'S': return FunctionKey(4, modifiers);
    default: return 0;
  }
}

// The keys of "CSI n ~" (and the rxvt forms ending in ^, $ and @).
uint16_t TildeKey(int n, uint8_t modifiers) {
  switch (n) {
    case 1: case 7: return ModifiedKey(kbHome, modifiers);
    case 2: return ModifiedKey(kbIns, modifiers);
    case 3: return ModifiedKey(kbDel, modifiers);
    case 4: case 8: return ModifiedKey(kbEnd, modifiers);
    case 5: return ModifiedKey(kbPgUp, modifiers);
    case 6: return ModifiedKey(kbPgDn, modifiers);
    // The numbers have gaps: 15 gives F5, 17 gives F6, 23 gives F11.
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10, modifiers);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11, modifiers);
    case 23: case 24: return FunctionKey(n - 12, modifiers);
    // Higher numbers stand for shifted function keys: 25 gives Shift-F3, 28 gives Shift-F5, 31
    // gives Shift-F7.
    case 25: case 26: return FunctionKey(n - 22, modifiers | kModShift);
    case 28: case 29: return FunctionKey(n - 23, modifiers | kModShift);
    case 31: case 32: case 33: case 34: return FunctionKey(n - 24, modifiers | kModShift);
    default: return 0;
  }
}

}  // namespace

void KeyParser::Feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  // The wait is measured from the first byte still pending, not from the latest.
  if (pending_.empty()) pending_since_ = now_ms;
  pending_.append(bytes);
  last_feed_ms_ = now_ms;
}

std::optional<int64_t> KeyParser::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  // From then on Next treats whatever is pending as all there is.
  return pending_since_ + kEscapeTimeoutMs;
}

std::optional<InputEvent> KeyParser::Next(int64_t now_ms) {
  while (!pending_.empty()) {
    // Once the wait has run out, a sequence that is still incomplete is settled (as a lone Esc or
    // dropped bytes) instead of waited for.
    bool final = now_ms - pending_since_ >= kEscapeTimeoutMs;
    InputEvent event;
    std::size_t used = 0;
    Result result = ParseOne(final, event, used);
    // The bytes stay pending, to be tried again with more input or after the timeout.
    if (result == Result::kIncomplete) return std::nullopt;
    pending_.erase(0, used);
    // What is left may have arrived with the latest bytes; give it its own wait from then.
    pending_since_ = last_feed_ms_;
    // An ignored result has dropped its bytes; the loop tries what follows.
    if (result == Result::kEvent) return event;
  }
  return std::nullopt;
}

KeyParser::Result KeyParser::ParseOne(bool final, InputEvent& event, std::size_t& used) const {
  auto b = static_cast<uint8_t>(pending_[0]);
  used = 1;
  if (b == kEsc) return ParseEscape(final, event, used);
  if (b >= 0x80) return single_byte_ ? ParseSingleByte(event) : ParseUtf8(final, event, used);
  uint16_t code = 0;
  if (b == '\r' || b == '\n') {
    code = kbEnter;
  } else if (b == '\t') {
    code = kbTab;
  } else if (b == 0x7F || b == 0x08) {
    code = kbBack;
  } else if (b >= 0x01 && b <= 0x1A) {
    // Ctrl-A to Ctrl-Z, except the bytes caught above (Backspace 0x08, Tab 0x09, Enter 0x0A and
    // 0x0D).
    code = CtrlCode(static_cast<char>('A' + b - 1));
  } else if (b >= 0x20) {
    code = KeyForCharacter(b);
  }
  // The other control bytes (0x00 and 0x1C to 0x1F) give no key.
  if (code == 0) return Result::kIgnored;
  event = InputEvent::Key(code);
  return Result::kEvent;
}

KeyParser::Result KeyParser::ParseSingleByte(InputEvent& event) const {
  std::optional<unsigned char> byte = (*single_byte_)[static_cast<uint8_t>(pending_[0])];
  if (!byte || *byte < 0x20) return Result::kIgnored;
  event = InputEvent::Key(KeyForCharacter(*byte));
  return Result::kEvent;
}

KeyParser::Result KeyParser::ParseUtf8(bool final, InputEvent& event, std::size_t& used) const {
  auto lead = static_cast<uint8_t>(pending_[0]);
  // The lead byte gives the length: 0xC0 to 0xDF two bytes, 0xE0 to 0xEF three, 0xF0 and up four;
  // 0x80 to 0xBF is a continuation byte.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1) return Result::kIgnored;  // a stray continuation byte
  if (pending_.size() < length) {
    // A character cut short at the timeout is dropped one byte at a time.
    if (final) return Result::kIgnored;
    return Result::kIncomplete;
  }
  std::size_t pos = 0;
  std::optional<char32_t> c = DecodeUtf8(std::string_view(pending_).substr(0, length), pos);
  // When the decoder used nothing, the lead byte alone is dropped, so Next always makes progress.
  used = pos == 0 ? 1 : pos;
  if (!c) return Result::kIgnored;
  std::optional<unsigned char> byte = UnicodeToCp852(*c);
  if (!byte || *byte < 0x20) return Result::kIgnored;
  event = InputEvent::Key(KeyForCharacter(*byte));
  return Result::kEvent;
}

KeyParser::Result KeyParser::ParseEscape(bool final, InputEvent& event, std::size_t& used) const {
  auto lone_esc = [&] {
    used = 1;
    event = InputEvent::Key(kbEsc);
    return Result::kEvent;
  };
  // A lone Esc may begin a sequence, so it waits, and becomes the Esc key only at the timeout.
  if (pending_.size() == 1) return final ? lone_esc() : Result::kIncomplete;
  auto second = static_cast<uint8_t>(pending_[1]);
  Result result = Result::kIgnored;
  if (second == '[') {
    result = ParseCsi(2, 0, event, used);
  } else if (second == 'O') {
    result = ParseSs3(2, 0, event, used);
  } else if (second == kEsc) {
    // Alt with a key that sends a sequence itself (rxvt): Esc Esc [ ... or Esc Esc O ...
    if (pending_.size() == 2) return final ? lone_esc() : Result::kIncomplete;
    if (pending_[2] == '[') {
      result = ParseCsi(3, kModAlt, event, used);
    } else if (pending_[2] == 'O') {
      result = ParseSs3(3, kModAlt, event, used);
    } else {
      // The first Esc stands alone; the second is parsed on the next round.
      return lone_esc();
    }
  } else if (second >= 0x20 && second <= 0x7E) {
    uint16_t alt = AltCode(static_cast<char>(second));
    // An Esc that makes no Alt code stays a lone Esc, and the character after it becomes a key of
    // its own.
    if (alt == 0) return lone_esc();
    used = 2;
    event = InputEvent::Key(alt);
    return Result::kEvent;
  } else {
    return lone_esc();
  }
  // At the timeout an unfinished sequence gives up its Esc as a key; the bytes after it are parsed
  // as plain input.
  if (result == Result::kIncomplete && final) return lone_esc();
  return result;
}

KeyParser::Result KeyParser::ParseCsi(std::size_t start, uint8_t extra_modifiers,
                                      InputEvent& event, std::size_t& used) const {
  std::string_view s = pending_;
  if (s.size() <= start) return Result::kIncomplete;
  if (s[start] == '[') {  // Linux console: Esc [ [ A .. E are F1 .. F5
    if (s.size() <= start + 1) return Result::kIncomplete;
    used = start + 2;
    char letter = s[start + 1];
    if (letter < 'A' || letter > 'E') return Result::kIgnored;
    event = InputEvent::Key(FunctionKey(letter - 'A' + 1, extra_modifiers));
    return Result::kEvent;
  }
  if (s[start] == 'M') {  // X10 mouse report: three bytes follow
    if (s.size() < start + 4) return Result::kIncomplete;
    used = start + 4;
    // The X10 report adds 32 to each byte, and the coordinates count from 1, hence 33 to make them
    // count from 0.
    int button = static_cast<uint8_t>(s[start + 1]) - 32;
    int x = static_cast<uint8_t>(s[start + 2]) - 33;
    int y = static_cast<uint8_t>(s[start + 3]) - 33;
    // Drops releases (low bits 3), motion (32) and wheel reports (64).
    if ((button & 3) == 3 || (button & (32 | 64)) != 0 || x < 0 || y < 0) return Result::kIgnored;
    event = InputEvent::MouseDown(x, y, static_cast<uint8_t>(button & 3));
    return Result::kEvent;
  }
  std::size_t end = start;
  while (end < s.size() && IsCsiParameter(static_cast<uint8_t>(s[end]))) ++end;
  std::size_t params_end = end;
  while (end < s.size() && IsCsiIntermediate(static_cast<uint8_t>(s[end]))) ++end;
  if (end >= s.size()) return Result::kIncomplete;
  auto final_byte = static_cast<uint8_t>(s[end]);
  used = end + 1;
  if (!IsCsiFinal(final_byte)) {
    // The stray byte stays pending and is parsed on its own.
    used = end;  // a broken sequence: drop what came before the stray byte
    return Result::kIgnored;
  }
  std::string_view params = s.substr(start, params_end - start);
  bool has_intermediates = params_end != end;
  if (!params.empty() && params[0] == '<') {  // SGR mouse report: < button ; x ; y M|m
    std::vector<int> n = Numbers(params.substr(1));
    // Only presses ending in 'M' count; 'm' is a release.
    if (final_byte != 'M' || n.size() != 3) return Result::kIgnored;
    int button = n[0];
    if ((button & 3) == 3 || (button & (32 | 64)) != 0 || n[1] < 1 || n[2] < 1) {
      return Result::kIgnored;
    }
    event = InputEvent::MouseDown(n[1] - 1, n[2] - 1, static_cast<uint8_t>(button & 3));
    return Result::kEvent;
  }
  if (has_intermediates && final_byte != '$') return Result::kIgnored;
  // Parameters starting with '=', '>' or '?' belong to replies, not keys.
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return Result::kIgnored;
  std::vector<int> n = Numbers(params);
  uint16_t code = 0;
  if (final_byte == '~' || final_byte == '^' || final_byte == '@' || final_byte == '$') {
    uint8_t modifiers = ModifierParameter(n, 1) | extra_modifiers;
    // '^' adds Ctrl and '@' adds Ctrl and Shift.
    if (final_byte == '^' || final_byte == '@') modifiers |= kModCtrl;
    if (final_byte == '$' || final_byte == '@') modifiers |= kModShift;
    // Esc [ 1 5 ; 5 ~, for example, gives n = {15, 5}: F5 with the modifier bits of 5 - 1.
    code = n.empty() ? 0 : TildeKey(n[0], modifiers);
  } else if (final_byte == 'Z') {
    // Back-tab, sent for Shift-Tab.
    code = kbShiftTab;
  } else {
    code = CursorKey(static_cast<char>(final_byte), ModifierParameter(n, 1) | extra_modifiers);
  }
  if (code == 0) return Result::kIgnored;
  event = InputEvent::Key(code);
  return Result::kEvent;
}

KeyParser::Result KeyParser::ParseSs3(std::size_t start, uint8_t extra_modifiers,
                                      InputEvent& event, std::size_t& used) const {
  std::string_view s = pending_;
  std::size_t end = start;
  int modifier_digit = 0;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') modifier_digit = s[end++] - '0';
  if (end >= s.size()) return Result::kIncomplete;
  used = end + 1;
  char final = s[end];
  uint8_t modifiers = extra_modifiers;
  // The same rule as ModifierParameter: the digit minus one, kept to its low three bits.
  if (modifier_digit >= 2) modifiers |= static_cast<uint8_t>((modifier_digit - 1) & 7);
  uint16_t code = 0;
  if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl with the arrows
    code = CursorKey(static_cast<char>(final - 'a' + 'A'), modifiers | kModCtrl);
  } else if (final == 'M') {
    code = kbEnter;
  } else if (final >= 'p' && final <= 'y') {  // keypad digits in application mode
    code = KeyForCharacter(static_cast<uint8_t>('0' + final - 'p'));
  } else if (final >= 'j' && final <= 'o') {
    // 'j' gives '*' and 'o' gives '/'.
    code = KeyForCharacter(static_cast<uint8_t>("*+,-./"[final - 'j']));
  } else {
    // Whatever is left, such as A to D, H, F and P to S, goes through CursorKey.
    code = CursorKey(final, modifiers);
  }
  if (code == 0) return Result::kIgnored;
  event = InputEvent::Key(code);
  return Result::kEvent;
}

}  // namespace korvant
