/*
 * Draws and drives framed windows and modal dialogs. Draw paints a frame whose style and colours
 * follow sfSelected, adding a close icon and a centred title. HandleEvent turns a click on that
 * icon into a posted cmCancel. It turns Tab keys, or cmNext and cmPrev, into focus moves after the
 * group has seen them. SetState enables cmNext and cmPrev when the window becomes selected and
 * disables them when it stops being so. Dialog adds Esc and Enter handling and ends its modal run
 * on the four closing commands.
 */
#include "views/window.h"

#include "screen/keys.h"

namespace korvant {
namespace {

struct FrameGlyphs {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
// Two frame styles: the first while the window is selected, the second otherwise.
constexpr FrameGlyphs kDouble = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr FrameGlyphs kSingle = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr char kCloseIcon[] = "[\xFE]";
// The close icon covers cells 2 to 4 of the top row; OnCloseIcon tests the same span.
constexpr int kCloseIconX = 2;
constexpr int kCloseIconWidth = 3;

}  // namespace

Window::Window(const Rect& bounds, std::string title) : Group(bounds), title_(std::move(title)) {
  options_ |= ofSelectable;
}

void Window::SetTitle(std::string title) {
  title_ = std::move(title);
  DrawView();
}

void Window::Draw() {
  bool active = GetState(sfSelected);
  const FrameGlyphs& g = active ? kDouble : kSingle;
  uint8_t frame = MapColour(active ? kDialogFrameActive : kDialogFramePassive);
  uint8_t interior = MapColour(kDialogInterior);
  int w = size().x;
  int h = size().y;
  for (int y = 0; y < h; ++y) {
    bool edge = y == 0 || y == h - 1;
    // The top and bottom rows get corners with horizontal fill, and middle rows get vertical sides
    // with interior blanks between them.
    uint8_t left = y == 0 ? g.top_left : y == h - 1 ? g.bottom_left : g.vertical;
    uint8_t right = y == 0 ? g.top_right : y == h - 1 ? g.bottom_right : g.vertical;
    WriteChars(0, y, left, frame, 1);
    WriteChars(1, y, edge ? g.horizontal : ' ', edge ? frame : interior, w - 2);
    WriteChars(w - 1, y, right, frame, 1);
  }
  int first_free = 1;
  if (active) {
    WriteStr(kCloseIconX, 0, kCloseIcon, MapColour(kDialogFrameIcon));
    // The title then starts at least one cell after the icon.
    first_free = kCloseIconX + kCloseIconWidth + 1;
  }
  if (title_.empty()) return;
  std::string shown = " " + title_ + " ";
  int room = w - 1 - first_free;
  // Fewer than three cells cannot hold a blank-padded letter, so no title is drawn.
  if (room < 3) return;
  // A title that is too long keeps room - 1 characters plus a closing blank. Example: w 20 and
  // selected gives first_free 6 and room 13; " Instalace " is 11 wide, centred at x 4, then pushed
  // right to 6.
  if (static_cast<int>(shown.size()) > room) shown = shown.substr(0, room - 1) + " ";
  int x = (w - static_cast<int>(shown.size())) / 2;
  if (x < first_free) x = first_free;
  WriteStr(x, 0, shown, frame);
}

bool Window::OnCloseIcon(Point local) const {
  return GetState(sfSelected) && local.y == 0 && local.x >= kCloseIconX &&
         local.x < kCloseIconX + kCloseIconWidth;
}

void Window::HandleEvent(Event& event) {
  // The icon is tested before the group sees the click, so views under it never get it; cmCancel
  // is posted, not handled at once.
  if (event.what == evMouseDown && OnCloseIcon(MakeLocal(event.mouse))) {
    PutEvent(Event::Command(cmCancel, this));
    ClearEvent(event);
    return;
  }
  Group::HandleEvent(event);
  // Tab is handled after Group::HandleEvent, so a focused view that takes Tab keeps it.
  if (event.what == evKeyDown && (event.key_code == kbTab || event.key_code == kbShiftTab)) {
    SelectNext(event.key_code == kbShiftTab);
    ClearEvent(event);
  } else if (event.what == evCommand && (event.command == cmNext || event.command == cmPrev)) {
    SelectNext(event.command == cmPrev);
    ClearEvent(event);
  }
}

void Window::SetState(uint16_t flag, bool enable) {
  bool was_selected = GetState(sfSelected);
  Group::SetState(flag, enable);
  // Compares with the state read before the call, so commands are toggled only on a real change of
  // selection.
  if (flag == sfSelected && was_selected != enable) {
    if (enable) {
      EnableCommands({cmNext, cmPrev});
    } else {
      DisableCommands({cmNext, cmPrev});
    }
  }
}

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title)) {}

void Dialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  // Runs after Window::HandleEvent, so the dialog's views see Esc and Enter first and only keys
  // nobody took act here.
  if (event.what == evKeyDown) {
    if (event.key_code == kbEsc) {
      PutEvent(Event::Command(cmCancel));
      ClearEvent(event);
    } else if (event.key_code == kbEnter) {
      PutEvent(Event::Broadcast(cmDefault));
      ClearEvent(event);
    }
  } else if (event.what == evCommand) {
    switch (event.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // Outside a modal run these commands stay in the event for others.
        if (GetState(sfModal)) {
          EndModal(event.command);
          ClearEvent(event);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace korvant
