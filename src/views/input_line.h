#pragma once
// A one-row text field of up to `max_length` bytes. Getting the focus selects the whole
// text (typing then replaces it); losing it puts the cursor back to the start. Keys: the
// characters, Left, Right, Home, End, Backspace, Delete, and Ins between insert and
// overwrite mode. The text scrolls sideways; arrows at the edges show hidden parts.

#include <string>
#include <string_view>

#include "views/view.h"

namespace korvant {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int max_length);

  void Draw() override;
  void HandleEvent(Event& event) override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the maximum length) and selects all of it.
  void SetText(std::string_view text);
  int max_length() const { return max_length_; }

  // The editing position (0 = before the first character) and the selection [start, end).
  int cursor_pos() const { return cursor_pos_; }
  void SetCursorPos(int pos);
  int selection_start() const { return selection_start_; }
  int selection_end() const { return selection_end_; }
  void SetSelection(int start, int end);
  // Selects the whole text with the cursor at its end, or nothing with the cursor at 0.
  void SelectAll(bool enable);

  bool overwrite() const { return GetState(sfCursorIns); }
  void SetOverwrite(bool on) { SetState(sfCursorIns, on); }

 private:
  void DeleteSelection();
  void KeepCursorVisible();
  int Clamp(int pos) const;

  std::string text_;
  int max_length_;
  int cursor_pos_ = 0;
  int first_pos_ = 0;
  int selection_start_ = 0;
  int selection_end_ = 0;
};

}  // namespace korvant
