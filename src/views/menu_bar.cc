/*
 * Draws a one-row bar of commands and turns clicks, hot keys and F10 navigation into command
 * events through PutEvent. Draw and ItemAt both work out item positions from marked title lengths,
 * so the two must stay in step: each item takes its length plus one blank on either side, starting
 * at column 1. Track runs a nested event loop while active_ is set, and every exit clears active_
 * and selected_ before Choose posts the result.
 */
#include "views/menu_bar.h"

#include "screen/keys.h"
#include "views/application.h"
#include "views/hot_key.h"

namespace korvant {
namespace {

enum MenuColour : uint8_t {
  kNormal = 1,
  kDisabled,
  kShortcut,
  kSelected,
  kSelectedDisabled,
  kSelectedShortcut,
};

}  // namespace

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> items)
    : View(bounds), items_(std::move(items)) {
  options_ |= ofPreProcess;
  event_mask_ |= evBroadcast;
}

Palette MenuBar::GetPalette() const {
  static constexpr uint8_t kPalette[] = {kAppMenuNormal,   kAppMenuDisabled,
                                         kAppMenuShortcut, kAppMenuSelected,
                                         kAppMenuSelectedDisabled, kAppMenuSelectedShortcut};
  return kPalette;
}

bool MenuBar::Enabled(int item) const { return CommandEnabled(items_[item].command); }

void MenuBar::Draw() {
  WriteChars(0, 0, ' ', MapColour(kNormal), size().x);
  int x = 1;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    bool selected = active_ && i == selected_;
    bool enabled = Enabled(i);
    uint8_t colour = MapColour(selected ? (enabled ? kSelected : kSelectedDisabled)
                                        : (enabled ? kNormal : kDisabled));
    // A disabled item gets no hot-key colour, so its marked letter looks like the rest of the
    // text.
    uint8_t hot = enabled ? MapColour(selected ? kSelectedShortcut : kShortcut) : colour;
    int length = MarkedLength(items_[i].text);
    WriteChars(x, 0, ' ', colour, 1);
    WriteMarked(x + 1, 0, items_[i].text, colour, hot, length);
    WriteChars(x + 1 + length, 0, ' ', colour, 1);
    x += length + 2;
  }
}

int MenuBar::ItemAt(int x) const {
  int start = 1;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    // Example: "~F~ile" and "~E~dit" (4 cells each) cover columns 1 to 6 and 7 to 12; x 0 gives
    // -1.
    int end = start + MarkedLength(items_[i].text) + 2;
    if (x >= start && x < end) return i;
    start = end;
  }
  return -1;
}

int MenuBar::NextEnabled(int from, int step) const {
  int count = static_cast<int>(items_.size());
  for (int i = 1; i <= count; ++i) {
    // The double modulo keeps negative values in range: from -1 with step 1 the search begins at
    // item 0; from 0 with step -1 and 3 items it begins at item 2. Gives -1 when no item is
    // enabled.
    int item = ((from + step * i) % count + count) % count;
    if (Enabled(item)) return item;
  }
  return -1;
}

void MenuBar::Choose(int item) {
  if (item >= 0 && Enabled(item)) PutEvent(Event::Command(items_[item].command, this));
}

void MenuBar::HandleEvent(Event& event) {
  switch (event.what) {
    case evMouseDown:
      Choose(ItemAt(MakeLocal(event.mouse).x));
      ClearEvent(event);
      break;
    case evKeyDown:
      for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        // While the bar is inactive only Alt hot keys or an item's own key count; plain letters
        // are left to other views.
        bool hit = MatchesHotKey(event, HotKey(items_[i].text), false) ||
                   (items_[i].key_code != 0 && event.key_code == items_[i].key_code);
        if (hit && Enabled(i)) {
          Choose(i);
          ClearEvent(event);
          return;
        }
      }
      break;
    case evCommand:
      if (event.command == cmMenu) {
        ClearEvent(event);
        // Tracking starts at the first enabled item; when no item is enabled, Track returns at
        // once.
        Track(NextEnabled(-1, 1));
      }
      break;
    case evBroadcast:
      if (event.command == cmCommandSetChanged) DrawView();
      break;
    default:
      break;
  }
}

void MenuBar::Track(int first) {
  Application* app = application();
  if (first < 0 || app == nullptr) return;
  active_ = true;
  selected_ = first;
  DrawView();
  int chosen = -1;
  while (active_) {
    Event event;
    GetEvent(event);
    if (event.what == evNothing) {
      // With no pending input, the loop waits for some instead of polling again.
      app->WaitForInput();
      continue;
    }
    if (event.what == evMouseDown) {
      Point local = MakeLocal(event.mouse);
      chosen = GetExtent().Contains(local) ? ItemAt(local.x) : -1;
      break;
    }
    if (event.what == evCommand && event.command == cmMenu) break;  // F10 again
    if (event.what != evKeyDown) {
      PutEvent(event);  // not the bar's business: handled once the bar is left
      break;
    }
    switch (event.key_code) {
      case kbLeft: selected_ = NextEnabled(selected_, -1); break;
      case kbRight: selected_ = NextEnabled(selected_, 1); break;
      case kbHome: selected_ = NextEnabled(-1, 1); break;
      // NextEnabled(0, -1) begins its search at the last item.
      case kbEnd: selected_ = NextEnabled(0, -1); break;
      case kbEnter:
      case kbDown: chosen = selected_; active_ = false; break;
      case kbEsc:
      case kbF10: active_ = false; break;
      default:
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
          // Here the plain letter also chooses; the loop does not stop, so the last enabled match
          // wins.
          if (MatchesHotKey(event, HotKey(items_[i].text), true) && Enabled(i)) {
            chosen = i;
            active_ = false;
          }
        }
        break;
    }
    DrawView();
  }
  active_ = false;
  selected_ = -1;
  DrawView();
  // The command is posted only after the bar is drawn inactive; -1 (from Esc, F10 or a click on no
  // item) posts nothing.
  Choose(chosen);
}

}  // namespace korvant
