#include "screen/console_keys.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// The console's key presses mean what the same keys mean on a terminal.
TEST(ConsoleKeysTest, PressesBecomeTheTerminalsKeyCodes) {
  constexpr uint16_t kF1 = 0x70, kF3 = 0x72, kF10 = 0x79, kEscape = 0x1B, kReturn = 0x0D, kTab = 0x09,
                     kBack = 0x08, kDown = 0x28, kNext = 0x22, kHome = 0x24, kDelete = 0x2E, kShiftKey = 0x10;
  struct Case {
    ConsoleKey key;
    uint16_t code;
  };
  const Case cases[] = {
      {{kF1, 0}, kbF1},
      {{kF3, 0}, kbF3},
      {{kF10, 0}, kbF10},
      {{kF3, 0, false, false, true}, kbAltF3},
      {{kEscape, 0x1B}, kbEsc},
      {{kReturn, '\r'}, kbEnter},
      {{kReturn, '\n', false, true}, kbCtrlEnter},
      {{kTab, '\t'}, kbTab},
      {{kTab, 0, true}, kbShiftTab},
      {{kBack, 8}, kbBack},
      {{kDown, 0}, kbDown},
      {{kDown, 0, true}, kbDown},  // Shift has no code of its own
      {{kNext, 0, false, true}, kbCtrlPgDn},
      {{kHome, 0, false, true}, kbCtrlHome},
      {{kDelete, 0}, kbDel},
      {{'X', 'x', false, false, true}, kbAltX},
      {{'A', 1, false, true}, CtrlCode('A')},
      {{'A', 'a'}, KeyForCharacter('a')},
      {{'1', '!', true}, KeyForCharacter('!')},
      {{0, u'ř'}, KeyForCharacter(*UnicodeToCp852(U'ř'))},
      // AltGr (Ctrl and Alt) types a character of its own on a Czech keyboard.
      {{'V', '@', false, true, true}, KeyForCharacter('@')},
      {{kShiftKey, 0, true}, 0},
      {{0, u'€'}, 0},  // not in code page 852
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeOf(c.key), c.code) << "virtual key " << c.key.virtual_key << " character " << int(c.key.character);
  }
}

}  // namespace
}  // namespace korvant
