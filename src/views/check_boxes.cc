/*
 * Keeps a 16-bit mask with one bit per item, and a selected row. Clicks, Space, arrows and hot
 * keys all act through Choose. Choose moves the cursor onto the selected row's mark and toggles
 * that row's bit through the virtual Press.
 */
#include "views/check_boxes.h"

#include "screen/keys.h"
#include "views/group.h"
#include "views/hot_key.h"

namespace korvant {
namespace {

enum ClusterColour : uint8_t { kNormal = 1, kFocused, kShortcut };
constexpr int kBoxWidth = 5;  // " [X] "
// The value has 16 bits, so the constructor drops any further items.
constexpr int kMaxItems = 16;

}  // namespace

CheckBoxes::CheckBoxes(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  if (items_.size() > kMaxItems) items_.resize(kMaxItems);
  state_ |= sfCursorVis;
  options_ |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  // Column 2 is the mark between the brackets, which are drawn from column 1.
  SetCursor(2, 0);
}

Palette CheckBoxes::GetPalette() const {
  static constexpr uint8_t kPalette[] = {kDialogClusterNormal, kDialogClusterFocused,
                                         kDialogClusterShortcut};
  return kPalette;
}

void CheckBoxes::SetValue(uint16_t value) {
  value_ = value;
  DrawView();
}

void CheckBoxes::Draw() {
  uint8_t shortcut = MapColour(kShortcut);
  for (int y = 0; y < size().y; ++y) {
    bool lit = GetState(sfFocused) && y == selected_;
    uint8_t colour = MapColour(lit ? kFocused : kNormal);
    WriteChars(0, y, ' ', colour, size().x);
    // Rows past the last item stay blank.
    if (y >= static_cast<int>(items_.size())) continue;
    WriteStr(1, y, Mark(y) ? "[X]" : "[ ]", colour);
    WriteMarked(kBoxWidth, y, items_[y], colour, shortcut, size().x - kBoxWidth);
  }
}

void CheckBoxes::Choose(int item) {
  selected_ = item;
  SetCursor(2, item);
  Press(item);
  DrawView();
}

void CheckBoxes::HandleEvent(Event& event) {
  View::HandleEvent(event);
  int count = static_cast<int>(items_.size());
  // With no items, every event is left to other views, and the % count below can never divide by
  // zero.
  if (count == 0) return;
  if (event.what == evMouseDown) {
    int row = MakeLocal(event.mouse).y;
    // A click below the items is swallowed without any change.
    if (row >= 0 && row < count) Choose(row);
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  bool focused = GetState(sfFocused);
  // Acts only in the focused phase, so the same key is not handled again in the pre- or
  // post-processing sweep.
  if (focused && owner() != nullptr && owner()->phase() == Group::Phase::kFocused) {
    if (event.key_code == kbSpace) {
      Choose(selected_);
      ClearEvent(event);
      return;
    }
    if (event.key_code == kbUp || event.key_code == kbDown) {
      // Wraps around: with 3 items, Up from row 0 gives (0 + 2) % 3 = 2.
      selected_ = (selected_ + (event.key_code == kbUp ? count - 1 : 1)) % count;
      SetCursor(2, selected_);
      DrawView();
      ClearEvent(event);
      return;
    }
  }
  bool in_post_process = owner() != nullptr && owner()->phase() == Group::Phase::kPostProcess;
  for (int item = 0; item < count; ++item) {
    if (MatchesHotKey(event, HotKey(items_[item]), in_post_process)) {
      // The hot key first gives these check boxes the focus, then toggles the item.
      Select();
      Choose(item);
      ClearEvent(event);
      return;
    }
  }
}

void CheckBoxes::Press(int item) {
  // Items out of range are ignored. Otherwise XOR toggles the item's bit: for item 2, 0b001
  // becomes 0b101.
  if (item < 0 || item >= kMaxItems) return;
  value_ = static_cast<uint16_t>(value_ ^ (1u << item));
  DrawView();
}

}  // namespace korvant
