/*
 * Draws the bottom row of key items and turns a click or an item's key into that item's command by
 * rewriting the event in place instead of clearing it. Item spans start at column 0, and each
 * covers its marked length plus two cells, the same layout Draw uses when it writes each text at x
 * + 1.
 */
#include "views/status_line.h"

#include "views/hot_key.h"

namespace korvant {
namespace {

enum StatusColour : uint8_t { kNormal = 1, kDisabled, kShortcut };

}  // namespace

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusItem> items)
    : View(bounds), items_(std::move(items)) {
  event_mask_ |= evBroadcast;
}

Palette StatusLine::GetPalette() const {
  static constexpr uint8_t kPalette[] = {kAppStatusNormal, kAppStatusDisabled,
                                         kAppStatusShortcut};
  return kPalette;
}

void StatusLine::Draw() {
  WriteChars(0, 0, ' ', MapColour(kNormal), size().x);
  int x = 0;
  for (const StatusItem& item : items_) {
    bool enabled = CommandEnabled(item.command);
    uint8_t colour = MapColour(enabled ? kNormal : kDisabled);
    uint8_t key = enabled ? MapColour(kShortcut) : colour;
    int length = MarkedLength(item.text);
    WriteMarked(x + 1, 0, item.text, colour, key, length);
    x += length + 2;
  }
}

int StatusLine::ItemAt(int x) const {
  int start = 0;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    int end = start + MarkedLength(items_[i].text) + 2;
    if (x >= start && x < end) return i;
    start = end;
  }
  return -1;
}

void StatusLine::HandleEvent(Event& event) {
  if (event.what == evMouseDown) {
    int item = ItemAt(MakeLocal(event.mouse).x);
    // A click on a disabled item or past the last item is cleared instead of being passed on.
    if (item >= 0 && CommandEnabled(items_[item].command)) {
      event = Event::Command(items_[item].command);
    } else {
      ClearEvent(event);
    }
  } else if (event.what == evKeyDown) {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      // The first enabled item with this key wins; with no match the key event is left unchanged.
      if (items_[i].key_code == event.key_code && CommandEnabled(items_[i].command)) {
        event = Event::Command(items_[i].command);
        return;
      }
    }
  } else if (event.what == evBroadcast && event.command == cmCommandSetChanged) {
    DrawView();
  }
}

}  // namespace korvant
