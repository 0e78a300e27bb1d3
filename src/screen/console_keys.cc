/*
 * Turns one Windows console key press into the program's key code. The cases are tried in order:
 * function keys, then navigation keys with their modifiers, then Esc, Enter, Tab and Backspace,
 * then Alt or Ctrl with a letter or digit, and last any typed character that code page 852 holds.
 */
#include "screen/console_keys.h"

#include "screen/keys.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// Windows' virtual key codes of the keys that carry no character.
enum VirtualKey : uint16_t {
  kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B,
  kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24,
  kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
  kVkInsert = 0x2D, kVkDelete = 0x2E, kVkF1 = 0x70, kVkF12 = 0x7B,
};

// Any other virtual key gives 0, so the caller goes on to its other cases.
uint16_t NavigationKey(uint16_t virtual_key) {
  switch (virtual_key) {
    case kVkPrior: return kbPgUp;
    case kVkNext: return kbPgDn;
    case kVkEnd: return kbEnd;
    case kVkHome: return kbHome;
    case kVkLeft: return kbLeft;
    case kVkUp: return kbUp;
    case kVkRight: return kbRight;
    case kVkDown: return kbDown;
    case kVkInsert: return kbIns;
    case kVkDelete: return kbDel;
    default: return 0;
  }
}

}  // namespace

uint16_t KeyCodeOf(const ConsoleKey& key) {
  // AltGr is Ctrl and Alt together and types a character of its own (a Czech keyboard's
  // "@" and the like): that character counts, not the modifiers.
  bool alt_gr = key.ctrl && key.alt && key.character >= 0x20;
  uint8_t modifiers = static_cast<uint8_t>((key.shift ? kModShift : 0) | (key.ctrl && !alt_gr ? kModCtrl : 0) |
                                           (key.alt && !alt_gr ? kModAlt : 0));
  if (key.virtual_key >= kVkF1 && key.virtual_key <= kVkF12) {
    // F1 (0x70) becomes 1 and F12 (0x7B) becomes 12.
    return FunctionKey(key.virtual_key - kVkF1 + 1, modifiers);
  }
  if (uint16_t navigation = NavigationKey(key.virtual_key)) return ModifiedKey(navigation, modifiers);
  switch (key.virtual_key) {
    case kVkEscape: return kbEsc;
    case kVkReturn: return (modifiers & kModCtrl) ? kbCtrlEnter : kbEnter;
    case kVkTab: return (modifiers & kModShift) ? kbShiftTab : kbTab;
    case kVkBack: return kbBack;
    default: break;
  }
  bool letter = key.virtual_key >= 'A' && key.virtual_key <= 'Z';
  bool digit = key.virtual_key >= '0' && key.virtual_key <= '9';
  // The virtual key, not the typed character, decides here; for letters and digits it is the
  // uppercase ASCII code.
  if ((modifiers & kModAlt) && (letter || digit)) return AltCode(static_cast<char>(key.virtual_key));
  if ((modifiers & kModCtrl) && letter) return CtrlCode(static_cast<char>(key.virtual_key));
  // A control character left over, such as Ctrl with a key that is not a letter, gives 0.
  if (key.character < 0x20) return 0;
  std::optional<unsigned char> byte = UnicodeToCp852(key.character);
  // A character that code page 852 lacks gives 0.
  return byte ? KeyForCharacter(*byte) : 0;
}

}  // namespace korvant
