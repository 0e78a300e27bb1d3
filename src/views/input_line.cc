/*
 * Edits one row of text: key and mouse events change the text, the cursor and the selection, then
 * KeepCursorVisible scrolls first_pos_ so the cursor stays in the field, and DrawView repaints.
 * The selection is a byte range that typing or deleting replaces, and most edits clear it.
 * SetState selects everything when the focus arrives and clears the selection when it leaves.
 * Column 0 and the last column are kept for the scroll arrows, so the text starts at column 1.
 */
#include "views/input_line.h"

#include <algorithm>

#include "screen/keys.h"

namespace korvant {
namespace {

enum InputColour : uint8_t { kNormal = 1, kFocused, kSelection, kArrows };
constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;

}  // namespace

// A negative max_length is taken as 0, so such a field accepts no text.
InputLine::InputLine(const Rect& bounds, int max_length)
    : View(bounds), max_length_(max_length < 0 ? 0 : max_length) {
  state_ |= sfCursorVis;
  options_ |= ofSelectable | ofFirstClick;
}

Palette InputLine::GetPalette() const {
  static constexpr uint8_t kPalette[] = {kDialogInputNormal, kDialogInputFocused,
                                         kDialogInputSelection, kDialogInputArrows};
  return kPalette;
}

int InputLine::Clamp(int pos) const {
  return std::clamp(pos, 0, static_cast<int>(text_.size()));
}

void InputLine::SetText(std::string_view text) {
  text_ = std::string(text.substr(0, static_cast<std::size_t>(max_length_)));
  SelectAll(true);
}

void InputLine::SetCursorPos(int pos) {
  cursor_pos_ = Clamp(pos);
  KeepCursorVisible();
  DrawView();
}

void InputLine::SetSelection(int start, int end) {
  selection_start_ = Clamp(start);
  selection_end_ = std::max(selection_start_, Clamp(end));
  DrawView();
}

void InputLine::SelectAll(bool enable) {
  selection_start_ = 0;
  cursor_pos_ = selection_end_ = enable ? static_cast<int>(text_.size()) : 0;
  first_pos_ = 0;
  KeepCursorVisible();
  DrawView();
}

void InputLine::KeepCursorVisible() {
  // Two columns go to the arrows, but the room is at least 1. Example: width 10 gives room 8;
  // cursor 12 with first_pos_ 0 moves first_pos_ to 5 and puts the screen cursor at column 8.
  int room = std::max(size().x - 2, 1);
  if (first_pos_ > cursor_pos_) first_pos_ = cursor_pos_;
  if (cursor_pos_ - first_pos_ >= room) first_pos_ = cursor_pos_ - room + 1;
  if (first_pos_ < 0) first_pos_ = 0;
  SetCursor(cursor_pos_ - first_pos_ + 1, 0);
}

void InputLine::Draw() {
  bool focused = GetState(sfFocused);
  uint8_t colour = MapColour(focused ? kFocused : kNormal);
  int room = std::max(size().x - 2, 0);
  WriteChars(0, 0, ' ', colour, size().x);
  std::string_view visible = std::string_view(text_).substr(
      std::min<std::size_t>(static_cast<std::size_t>(first_pos_), text_.size()));
  visible = visible.substr(0, static_cast<std::size_t>(room));
  WriteStr(1, 0, visible, colour);
  if (!focused) return;
  uint8_t selection = MapColour(kSelection);
  // Only the selected bytes inside the visible window are repainted in the selection colour.
  for (int pos = std::max(selection_start_, first_pos_);
       pos < selection_end_ && pos < first_pos_ + room; ++pos) {
    WriteChars(pos - first_pos_ + 1, 0, static_cast<uint8_t>(text_[pos]), selection, 1);
  }
  uint8_t arrows = MapColour(kArrows);
  if (first_pos_ > 0) WriteChars(0, 0, kLeftArrow, arrows, 1);
  // Example: 20 bytes with first_pos_ 5 and room 8 leave text beyond the right edge, so the right
  // arrow is shown.
  if (static_cast<int>(text_.size()) - first_pos_ > room) {
    WriteChars(size().x - 1, 0, kRightArrow, arrows, 1);
  }
}

void InputLine::DeleteSelection() {
  if (selection_start_ >= selection_end_) return;
  text_.erase(static_cast<std::size_t>(selection_start_),
              static_cast<std::size_t>(selection_end_ - selection_start_));
  cursor_pos_ = selection_start_;
  selection_end_ = selection_start_;
}

void InputLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == evMouseDown) {
    // The click position is shifted by the left-arrow column, and the click drops the selection.
    cursor_pos_ = Clamp(first_pos_ + MakeLocal(event.mouse).x - 1);
    selection_start_ = selection_end_ = 0;
    KeepCursorVisible();
    DrawView();
    ClearEvent(event);
    return;
  }
  // Keys are taken only while focused; otherwise the event is left for other views.
  if (event.what != evKeyDown || !GetState(sfFocused)) return;
  int length = static_cast<int>(text_.size());
  bool has_selection = selection_start_ < selection_end_;
  switch (event.key_code) {
    case kbLeft:
      if (cursor_pos_ > 0) --cursor_pos_;
      break;
    case kbRight:
      if (cursor_pos_ < length) ++cursor_pos_;
      break;
    case kbHome:
      cursor_pos_ = 0;
      break;
    case kbEnd:
      cursor_pos_ = length;
      break;
    case kbBack:
      if (has_selection) {
        DeleteSelection();
      } else if (cursor_pos_ > 0) {
        text_.erase(static_cast<std::size_t>(--cursor_pos_), 1);
      }
      break;
    case kbDel:
      if (has_selection) {
        DeleteSelection();
      } else if (cursor_pos_ < length) {
        text_.erase(static_cast<std::size_t>(cursor_pos_), 1);
      }
      break;
    case kbIns:
      SetOverwrite(!overwrite());
      break;
    default: {
      uint8_t ch = event.char_code();
      // Control codes, and keys that carry no character, are left uncleared for other views.
      if (ch < 0x20) return;  // not a character: not ours
      if (has_selection) {
        DeleteSelection();
      } else if (overwrite() && cursor_pos_ < length) {
        text_.erase(static_cast<std::size_t>(cursor_pos_), 1);
      }
      // At max_length_ the character is dropped, but a selection or byte removed above stays
      // removed.
      if (static_cast<int>(text_.size()) < max_length_) {
        text_.insert(static_cast<std::size_t>(cursor_pos_), 1, static_cast<char>(ch));
        ++cursor_pos_;
      }
      break;
    }
  }
  // Every handled key clears the selection, even a plain cursor move.
  selection_start_ = selection_end_ = 0;
  KeepCursorVisible();
  DrawView();
  ClearEvent(event);
}

void InputLine::SetState(uint16_t flag, bool enable) {
  bool before = GetState(flag);
  View::SetState(flag, enable);
  // Only a real change of focus resets the selection, so setting the same state again keeps the
  // cursor where it is.
  if (flag == sfFocused && before != enable) SelectAll(enable);
}

}  // namespace korvant
