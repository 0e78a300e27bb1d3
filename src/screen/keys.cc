/*
 * Converts between key names, characters and the 16-bit key codes of keys.h. Each code is a scan
 * code shifted into the high byte, with the character (or 0) in the low byte. kAsciiScan gives
 * printable ASCII its scan codes, kModifiedForms holds the Ctrl and Alt codes of the navigation
 * keys, and kNamedKeys holds the names. KeyName inverts the builders by trying candidates until
 * one produces the code.
 */
#include "screen/keys.h"

#include <array>
#include <cstdio>

#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

// Scan codes of the US keyboard for the ASCII characters 0x20..0x7E.
constexpr std::array<uint8_t, 95> kAsciiScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// Both letter cases share one scan code. A non-letter gives 0, which AltCode and CtrlCode pass on
// as "no key".
uint8_t LetterScan(char ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (ch < 'A' || ch > 'Z') return 0;
  return kAsciiScan[ch - 0x20];
}

struct ModifiedForm {
  uint16_t key;
  uint8_t ctrl;  // scan code with Ctrl
  uint8_t alt;   // scan code with Alt
};

constexpr std::array<ModifiedForm, 10> kModifiedForms = {{
    {kbUp, 0x8D, 0x98},
    {kbDown, 0x91, 0xA0},
    {kbLeft, 0x73, 0x9B},
    {kbRight, 0x74, 0x9D},
    {kbHome, 0x77, 0x97},
    {kbEnd, 0x75, 0x9F},
    {kbPgUp, 0x84, 0x99},
    {kbPgDn, 0x76, 0xA1},
    {kbIns, 0x92, 0xA2},
    {kbDel, 0x93, 0xA3},
}};

struct NamedKey {
  std::string_view name;
  uint16_t code;
};

// The table is searched top to bottom, so where two names share a code (Ins and Insert, Esc and
// Escape) KeyName prints the first, while KeyByName accepts both.
constexpr std::array<NamedKey, 21> kNamedKeys = {{
    {"Esc", kbEsc},
    {"Enter", kbEnter},
    {"Tab", kbTab},
    {"Shift-Tab", kbShiftTab},
    {"Backspace", kbBack},
    {"Space", kbSpace},
    {"Up", kbUp},
    {"Down", kbDown},
    {"Left", kbLeft},
    {"Right", kbRight},
    {"Home", kbHome},
    {"End", kbEnd},
    {"PgUp", kbPgUp},
    {"PgDn", kbPgDn},
    {"Ins", kbIns},
    {"Del", kbDel},
    {"Insert", kbIns},
    {"Delete", kbDel},
    {"Escape", kbEsc},
    {"Ctrl-Enter", kbCtrlEnter},
    {"Backtab", kbShiftTab},
}};

bool EqualNoCase(std::string_view a, std::string_view b) {
  return UpperCase(a) == UpperCase(b);
}

// Splits "Ctrl-Alt-X" into the modifier bits and the rest ("X").
uint8_t TakeModifiers(std::string_view& name) {
  uint8_t modifiers = 0;
  // The loop repeats until a pass strips nothing, so prefixes may come in any order: "Alt-Ctrl-X"
  // and "Ctrl-Alt-X" both leave "X". A name no longer than the prefix, such as "Ctrl-", is kept
  // whole.
  for (bool more = true; more;) {
    more = false;
    for (auto [prefix, bit] : {std::pair<std::string_view, uint8_t>{"Shift-", kModShift},
                               {"Alt-", kModAlt},
                               {"Ctrl-", kModCtrl}}) {
      if (name.size() > prefix.size() && EqualNoCase(name.substr(0, prefix.size()), prefix)) {
        modifiers |= bit;
        name.remove_prefix(prefix.size());
        more = true;
      }
    }
  }
  return modifiers;
}

}  // namespace

uint16_t KeyForCharacter(uint8_t ch) {
  // Example: a space reads index 0, scan code 0x39, giving 0x3920, which is kbSpace.
  if (ch >= 0x20 && ch <= 0x7E) return static_cast<uint16_t>(kAsciiScan[ch - 0x20] << 8 | ch);
  return ch;
}

uint16_t AltCode(char ch) {
  // Digits take scan codes from 0x78 upward, with 0 coming after 9, so Alt-3 is 0x7A00. Alt-x
  // reads kAsciiScan[0x58 - 0x20] = 0x2D, giving kbAltX (0x2D00).
  if (ch >= '1' && ch <= '9') return static_cast<uint16_t>((0x78 + ch - '1') << 8);
  if (ch == '0') return 0x8100;
  uint8_t scan = LetterScan(ch);
  return static_cast<uint16_t>(scan << 8);
}

uint16_t CtrlCode(char ch) {
  uint8_t scan = LetterScan(ch);
  if (scan == 0) return 0;
  // The low byte is the letter's place in the alphabet, with a or A being 1.
  int letter = (ch >= 'a' ? ch - 'a' : ch - 'A') + 1;
  return static_cast<uint16_t>(scan << 8 | letter);
}

uint16_t FunctionKey(int n, uint8_t modifiers) {
  if (n < 1 || n > 12) return 0;
  uint8_t scan;
  if (n <= 10) {
    // Alt outranks Ctrl, which outranks Shift. F3 with no modifier is 0x3B + 2, giving kbF3
    // (0x3D00); Ctrl-F3 is 0x5E + 2, giving 0x6000.
    uint8_t base = (modifiers & kModAlt) ? 0x68 : (modifiers & kModCtrl) ? 0x5E
                   : (modifiers & kModShift) ? 0x54 : 0x3B;
    scan = static_cast<uint8_t>(base + n - 1);
  } else {
    uint8_t base = (modifiers & kModAlt) ? 0x8B : (modifiers & kModCtrl) ? 0x89
                   : (modifiers & kModShift) ? 0x87 : 0x85;
    scan = static_cast<uint8_t>(base + n - 11);
  }
  return static_cast<uint16_t>(scan << 8);
}

uint16_t ModifiedKey(uint16_t key, uint8_t modifiers) {
  for (const ModifiedForm& form : kModifiedForms) {
    if (form.key != key) continue;
    // Alt is tested first, so Ctrl with Alt yields the Alt code. Shift alone, or a key not listed,
    // returns the key unchanged.
    if (modifiers & kModAlt) return static_cast<uint16_t>(form.alt << 8);
    if (modifiers & kModCtrl) return static_cast<uint16_t>(form.ctrl << 8);
    return key;
  }
  return key;
}

std::optional<uint16_t> KeyByName(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (EqualNoCase(name, key.name)) return key.code;
  }
  std::string_view rest = name;
  uint8_t modifiers = TakeModifiers(rest);
  // "F12" parses to 12, while "F0" and "F13" parse but FunctionKey rejects them. A lone "F" is too
  // short for this branch and falls through to the character path.
  if ((rest.size() == 2 || rest.size() == 3) && (rest[0] == 'F' || rest[0] == 'f')) {
    int n = 0;
    for (char c : rest.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (uint16_t code = FunctionKey(n, modifiers)) return code;
    return std::nullopt;
  }
  // With modifiers, only a named navigation key, Alt with one letter or digit, or Ctrl with one
  // letter is accepted; "Alt-Enter" and "Shift-Ctrl-X" give nullopt.
  if (modifiers != 0) {
    for (const ModifiedForm& form : kModifiedForms) {
      for (const NamedKey& key : kNamedKeys) {
        if (key.code == form.key && EqualNoCase(rest, key.name)) {
          return ModifiedKey(form.key, modifiers);
        }
      }
    }
    if (rest.size() == 1 && modifiers == kModAlt) {
      if (uint16_t code = AltCode(rest[0])) return code;
    }
    if (rest.size() == 1 && modifiers == kModCtrl) {
      if (uint16_t code = CtrlCode(rest[0])) return code;
    }
    return std::nullopt;
  }
  // With no modifiers, the whole name must decode to exactly one character that code page 852
  // holds at 0x20 or above.
  std::size_t pos = 0;
  if (name.empty()) return std::nullopt;
  std::optional<char32_t> c = DecodeUtf8(name, pos);
  if (!c || pos != name.size()) return std::nullopt;
  std::optional<unsigned char> byte = UnicodeToCp852(*c);
  if (!byte || *byte < 0x20) return std::nullopt;
  return KeyForCharacter(*byte);
}

std::string KeyName(uint16_t code) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == code) return std::string(key.name);
  }
  for (int n = 1; n <= 12; ++n) {
    for (auto [prefix, modifiers] : {std::pair<const char*, uint8_t>{"", 0},
                                     {"Shift-", kModShift},
                                     {"Ctrl-", kModCtrl},
                                     {"Alt-", kModAlt}}) {
      if (FunctionKey(n, modifiers) == code) return prefix + std::string("F") + std::to_string(n);
    }
  }
  for (const ModifiedForm& form : kModifiedForms) {
    std::string base = KeyName(form.key);
    if (code == form.ctrl << 8) return "Ctrl-" + base;
    if (code == form.alt << 8) return "Alt-" + base;
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (AltCode(c) == code) return std::string("Alt-") + c;
    if (CtrlCode(c) == code) return std::string("Ctrl-") + c;
  }
  for (char c = '0'; c <= '9'; ++c) {
    if (AltCode(c) == code) return std::string("Alt-") + c;
  }
  // A printable character is named by its glyph only when the code is exactly what KeyForCharacter
  // builds for it; anything else prints as hex.
  uint8_t ch = code & 0xFF;
  if (ch >= 0x20 && KeyForCharacter(ch) == code) return Cp852ToUtf8(std::string(1, static_cast<char>(ch)));
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", code);
  return hex;
}

}  // namespace korvant
