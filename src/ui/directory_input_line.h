#pragma once
// The input line of a target directory, shared by the directory dialog and the installation
// overview. Its mode (the block's or entry's flags) restricts editing: 0x01 ignores every
// key but Esc, Enter, Tab and Shift-Tab; 0x02 accepts only a letter typed over the drive
// letter; otherwise the line is edited freely, and typing inserts instead of replacing the
// text selected when the line got the focus.

#include <cstdint>

#include "views/input_line.h"

namespace korvant {

enum DirectoryMode : uint8_t {
  kDirectoryFixed = 0x01,      // no change at all
  kDirectoryDriveOnly = 0x02,  // only the drive letter
};

class DirectoryInputLine : public InputLine {
 public:
  static constexpr int kMaxLength = 67;

  DirectoryInputLine(const Rect& bounds, uint8_t mode);

  void HandleEvent(Event& event) override;
  uint8_t mode() const { return mode_; }

 protected:
  // Hooks for a line that reacts to changes (the overview). TextEditing comes before a key
  // that edits the text freely (a character from 32 to 126, Backspace, Delete) is handled;
  // DriveLetterTyped after a letter has replaced the drive letter.
  virtual void TextEditing() {}
  virtual void DriveLetterTyped() {}

 private:
  uint8_t mode_;
};

}  // namespace korvant
