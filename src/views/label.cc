/*
 * Shows a marked caption that hands the focus to its linked view. Clicks, and key events that
 * match the hot key, select the link. Focus broadcasts redraw the label so it lights up together
 * with the link. The pre- and post-process options let the label see keys that are meant for the
 * focused view.
 */
#include "views/label.h"

#include "views/group.h"
#include "views/hot_key.h"

namespace korvant {
namespace {

enum LabelColour : uint8_t { kNormal = 1, kFocused, kShortcut };

}  // namespace

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {
  options_ |= ofPreProcess | ofPostProcess;
  event_mask_ |= evBroadcast;
}

Palette Label::GetPalette() const {
  static constexpr uint8_t kPalette[] = {kDialogLabelNormal, kDialogLabelFocused,
                                         kDialogLabelShortcut};
  return kPalette;
}

void Label::Draw() {
  bool light = link_ != nullptr && link_->GetState(sfFocused);
  uint8_t colour = MapColour(light ? kFocused : kNormal);
  WriteChars(0, 0, ' ', colour, size().x);
  WriteMarked(1, 0, text_, colour, MapColour(kShortcut), size().x - 1);
}

void Label::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == evMouseDown) {
    if (link_ != nullptr) link_->Select();
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    // The plain letter counts only in the post-process pass, after the focused view has had the
    // chance to take it; Alt with the letter counts in any pass.
    bool in_post_process = owner() != nullptr && owner()->phase() == Group::Phase::kPostProcess;
    if (link_ != nullptr && MatchesHotKey(event, HotKey(text_), in_post_process)) {
      link_->Select();
      ClearEvent(event);
    }
  } else if (event.what == evBroadcast &&
             (event.command == cmReceivedFocus || event.command == cmReleasedFocus)) {
    DrawView();
  }
}

}  // namespace korvant
