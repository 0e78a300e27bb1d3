/*
 * Filters key presses by the line's mode bits before handing them to InputLine. It also calls the
 * TextEditing and DriveLetterTyped hooks around that handling, and keeps the cursor on the drive
 * letter in drive-only mode.
 */
#include "ui/directory_input_line.h"

#include "screen/keys.h"

namespace korvant {
namespace {

bool LeavesTheLine(uint16_t key) {
  return key == kbEsc || key == kbEnter || key == kbTab || key == kbShiftTab;
}

bool IsLetter(uint8_t ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

bool EditsText(const Event& event) {
  uint8_t ch = event.char_code();
  return event.key_code == kbDel || event.key_code == kbBack || (ch >= 32 && ch <= 126);
}

}  // namespace

DirectoryInputLine::DirectoryInputLine(const Rect& bounds, uint8_t mode)
    : InputLine(bounds, kMaxLength), mode_(mode) {}

void DirectoryInputLine::HandleEvent(Event& event) {
  // This is taken before any handling, which may change or clear the event.
  bool user_input = (event.what & (evKeyDown | evMouseDown)) != 0;
  bool letter_typed = false;
  // Only focused key presses are filtered. Esc, Enter, Tab and Shift-Tab always reach the base
  // handler, so the dialog can still close or move the focus.
  if (event.what == evKeyDown && GetState(sfFocused) && !LeavesTheLine(event.key_code)) {
    // The fixed bit is checked first and wins over the drive-only bit.
    if ((mode_ & kDirectoryFixed) != 0) {
      ClearEvent(event);
      return;
    }
    if ((mode_ & kDirectoryDriveOnly) != 0) {
      // Any key whose character is not A–Z or a–z is dropped here, including Backspace, Delete and
      // the cursor keys.
      if (!IsLetter(event.char_code())) {
        ClearEvent(event);
        return;
      }
      // The letter overwrites the first character, whatever was selected.
      SetOverwrite(true);
      SetSelection(0, 0);
      SetCursorPos(0);
      letter_typed = true;
    } else {
      if (EditsText(event)) TextEditing();
      // A selection is collapsed to its end, so the typed key inserts after the selected text
      // instead of replacing it.
      if (selection_start() < selection_end()) {
        int end = selection_end();
        SetSelection(end, end);
        SetCursorPos(end);
      }
    }
  }
  InputLine::HandleEvent(event);
  // After every key or mouse press in drive-only mode, the cursor goes back to column 0, so the
  // next letter again lands on the drive letter.
  if (user_input && (mode_ & kDirectoryDriveOnly) != 0) SetCursorPos(0);
  // The hook runs after the base handler, so the line's text already holds the new letter.
  if (letter_typed) DriveLetterTyped();
}

}  // namespace korvant
