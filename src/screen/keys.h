#pragma once
// Key codes: 16 bits, the classic keyboard scan code in the high byte and the character
// (a code page 852 byte, or 0 for keys without one) in the low byte.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvant {

enum KeyCode : uint16_t {
  kbNoKey = 0x0000,
  kbEsc = 0x011B,
  kbBack = 0x0E08,
  kbTab = 0x0F09,
  kbShiftTab = 0x0F00,
  kbEnter = 0x1C0D,
  kbCtrlEnter = 0x1C0A,
  kbSpace = 0x3920,
  kbF1 = 0x3B00,
  kbF2 = 0x3C00,
  kbF3 = 0x3D00,
  kbF4 = 0x3E00,
  kbF5 = 0x3F00,
  kbF6 = 0x4000,
  kbF7 = 0x4100,
  kbF8 = 0x4200,
  kbF9 = 0x4300,
  kbF10 = 0x4400,
  kbHome = 0x4700,
  kbUp = 0x4800,
  kbPgUp = 0x4900,
  kbLeft = 0x4B00,
  kbRight = 0x4D00,
  kbEnd = 0x4F00,
  kbDown = 0x5000,
  kbPgDn = 0x5100,
  kbIns = 0x5200,
  kbDel = 0x5300,
  kbAltF3 = 0x6A00,
  kbCtrlLeft = 0x7300,
  kbCtrlRight = 0x7400,
  kbCtrlEnd = 0x7500,
  kbCtrlPgDn = 0x7600,
  kbCtrlHome = 0x7700,
  kbCtrlPgUp = 0x8400,
  kbAltX = 0x2D00,
};

// Modifier bits as terminals report them.
enum KeyModifier : uint8_t { kModShift = 1, kModAlt = 2, kModCtrl = 4 };

// The key code of a typed character (a code page 852 byte); ASCII characters carry the
// scan code of their key on a US keyboard, other characters scan code 0.
uint16_t KeyForCharacter(uint8_t ch);

// Alt with a letter (either case) or a digit; 0 for other characters.
uint16_t AltCode(char ch);

// Ctrl with a letter (either case); 0 for other characters.
uint16_t CtrlCode(char ch);

// The code of function key n (1..12) with modifiers; 0 when n is out of range.
uint16_t FunctionKey(int n, uint8_t modifiers);

// A navigation key (one of kbUp, kbDown, kbLeft, kbRight, kbHome, kbEnd, kbPgUp, kbPgDn,
// kbIns, kbDel) with Ctrl or Alt; Shift has no code of its own and is dropped.
uint16_t ModifiedKey(uint16_t key, uint8_t modifiers);

// The key named in a screen script: "F3", "Enter", "Esc", "Alt-X", "Ctrl-PgDn", "Space",
// or a single UTF-8 character that code page 852 has. Names ignore letter case.
std::optional<uint16_t> KeyByName(std::string_view name);

// A readable name of a key code, for messages ("Alt-X", "F3", "a", "0x1234").
std::string KeyName(uint16_t code);

}  // namespace korvant
