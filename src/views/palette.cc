#include "views/palette.h"

namespace korvant {
namespace {

constexpr uint8_t kApplication[] = {
    0x71,  //  1 desktop shade
    0x70,  //  2 menu bar
    0x78,  //  3 menu bar, disabled item
    0x74,  //  4 menu bar, hot key
    0x20,  //  5 menu bar, selected item
    0x28,  //  6 menu bar, selected disabled item
    0x24,  //  7 menu bar, selected hot key
    0x70,  //  8 status line
    0x78,  //  9 status line, disabled item
    0x74,  // 10 status line, key
    0x20,  // 11 status line, selected item
    0x24,  // 12 status line, selected key
    0x1E,  // 13 highlighted text in the application
    0x70,  // 14 dialog frame, passive
    0x7F,  // 15 dialog frame, active
    0x7A,  // 16 dialog frame, close icon
    0x70,  // 17 dialog interior
    0x70,  // 18 static text
    0x70,  // 19 label
    0x7F,  // 20 label of the focused view
    0x7E,  // 21 label, hot key
    0x20,  // 22 button
    0x2B,  // 23 default button
    0x2F,  // 24 focused button
    0x78,  // 25 disabled button
    0x2E,  // 26 button, hot key
    0x70,  // 27 button shadow
    0x1F,  // 28 input line
    0x1F,  // 29 focused input line
    0x2F,  // 30 input line, selected text
    0x1A,  // 31 input line, scroll arrows
    0x30,  // 32 check boxes
    0x3F,  // 33 focused check boxes
    0x3E,  // 34 check boxes, hot key
    0x1E,  // 35 highlighted text in a dialog
};

constexpr uint8_t kDialog[] = {
    14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 35, 26, 27, 28, 29, 30, 31, 32, 33, 34,
};

}  // namespace

Palette ApplicationPalette() { return kApplication; }
Palette DialogPalette() { return kDialog; }

}  // namespace korvant
