#pragma once
// What the keyboard and the mouse deliver: a key press or a mouse button press on a cell.

#include <cstdint>

namespace korvant {

struct InputEvent {
  enum class Kind : uint8_t { kKey, kMouseDown };
  Kind kind = Kind::kKey;
  uint16_t key = 0;    // kKey: the 16-bit key code
  int x = 0;           // kMouseDown: screen column and row, from 0
  int y = 0;
  uint8_t button = 0;  // kMouseDown: 0 left, 1 middle, 2 right

  static InputEvent Key(uint16_t code) { return InputEvent{Kind::kKey, code, 0, 0, 0}; }
  static InputEvent MouseDown(int x, int y, uint8_t button = 0) {
    return InputEvent{Kind::kMouseDown, 0, x, y, button};
  }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace korvant
