#pragma once
// What a Windows console key press means as a key code: the same codes the terminal backend
// gives for the same keys. Kept apart from the console itself, so that it is plain data in and
// out.

#include <cstdint>

namespace korvant {

// One key press as the console reports it: the virtual key, the typed character (UTF-16, 0
// for none) and whether Shift, Ctrl and Alt were held (AltGr reports Ctrl and Alt together).
struct ConsoleKey {
  uint16_t virtual_key = 0;
  char16_t character = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key code, or 0 for a press that means nothing here (a modifier alone, a character that
// code page 852 lacks).
uint16_t KeyCodeOf(const ConsoleKey& key);

}  // namespace korvant
