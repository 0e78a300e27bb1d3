/*
 * Draws a button with a right and a bottom shadow. It turns clicks, keys and the cmDefault
 * broadcast into its command, which Press posts with the button as source. The default role moves
 * by broadcast: a normal button that gains the focus sends cmGrabDefault. The button created with
 * bfDefault then gives up the role until cmReleaseDefault arrives.
 */
#include "views/button.h"

#include "screen/keys.h"
#include "views/group.h"
#include "views/hot_key.h"

namespace korvant {
namespace {

// These are indexes into GetPalette's table, in the same order and starting at 1.
enum ButtonColour : uint8_t { kNormal = 1, kDefault, kFocused, kDisabled, kShortcut, kShadow };
constexpr uint8_t kShadowBelow = 0xDF;  // upper half block
constexpr uint8_t kShadowBeside = 0xDC;  // lower half block

}  // namespace

Button::Button(const Rect& bounds, std::string title, uint16_t command, uint8_t flags)
    : View(bounds),
      title_(std::move(title)),
      command_(command),
      flags_(flags),
      am_default_((flags & bfDefault) != 0) {
  // Pre- and post-processing let the button see keys the focused view passes on, so its hot key
  // works anywhere in the group. The broadcast mask brings it cmDefault and the default hand-over.
  options_ |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  event_mask_ |= evBroadcast;
}

Palette Button::GetPalette() const {
  static constexpr uint8_t kPalette[] = {kDialogButtonNormal,   kDialogButtonDefault,
                                         kDialogButtonFocused,  kDialogButtonDisabled,
                                         kDialogButtonShortcut, kDialogButtonShadow};
  return kPalette;
}

void Button::Draw() {
  uint8_t face = MapColour(GetState(sfDisabled)  ? kDisabled
                           : GetState(sfFocused) ? kFocused
                           : am_default_         ? kDefault
                                                 : kNormal);
  // A disabled button draws its hot key in the face colour, so the key is not marked.
  uint8_t hot = GetState(sfDisabled) ? face : MapColour(kShortcut);
  uint8_t shadow = MapColour(kShadow);
  int w = size().x;
  int h = size().y;
  // When the button is wider or taller than one cell, its last column and last row hold the
  // shadow. Example: at 12 by 2, row 0 has an 11-cell face and a lower half block at column 11.
  // Row 1 has a blank, then upper half blocks in columns 1 to 11. A 4-character title starts at
  // column (11 - 4) / 2 = 3.
  int face_width = w > 1 ? w - 1 : w;
  int face_rows = h > 1 ? h - 1 : h;
  for (int y = 0; y < face_rows; ++y) {
    WriteChars(0, y, ' ', face, face_width);
    if (w > 1) WriteChars(face_width, y, y == 0 ? kShadowBeside : ' ', shadow, 1);
  }
  if (h > 1) {
    WriteChars(0, h - 1, ' ', shadow, 1);
    WriteChars(1, h - 1, kShadowBelow, shadow, w - 1);
  }
  int length = MarkedLength(title_);
  int x = length < face_width ? (face_width - length) / 2 : 0;
  WriteMarked(x, (face_rows - 1) / 2, title_, face, hot, face_width - x);
}

void Button::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (GetState(sfDisabled)) return;
  switch (event.what) {
    case evMouseDown:
      Press();
      ClearEvent(event);
      break;
    case evKeyDown: {
      bool in_post_process = owner() != nullptr && owner()->phase() == Group::Phase::kPostProcess;
      if (MatchesHotKey(event, HotKey(title_), in_post_process) ||
          (GetState(sfFocused) && event.key_code == kbSpace)) {
        Press();
        ClearEvent(event);
      }
      break;
    }
    case evBroadcast:
      // Only the button that is the default at this moment presses itself on Enter's broadcast.
      if (event.command == cmDefault && am_default_) {
        Press();
        ClearEvent(event);
      } else if ((event.command == cmGrabDefault || event.command == cmReleaseDefault) &&
                 (flags_ & bfDefault) != 0) {
        // Only the bfDefault button reacts: it stops being the default while another button holds
        // the focus, and becomes it again on release. The sender also receives its own broadcast,
        // but it lacks bfDefault and ignores it.
        am_default_ = event.command == cmReleaseDefault;
        DrawView();
      }
      break;
    default:
      break;
  }
}

void Button::SetState(uint16_t flag, bool enable) {
  bool before = GetState(flag);
  View::SetState(flag, enable);
  // Only a real change of focus counts, so repeated calls send no broadcast.
  if (flag == sfFocused && before != enable && (flags_ & bfDefault) == 0) {
    Message(owner(), evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    am_default_ = enable;
    DrawView();
  }
}

void Button::Press() { PutEvent(Event::Command(command_, this)); }

}  // namespace korvant
