/*
 * Creates buttons and static texts inside a group, with titles cut to 80 bytes and texts to 255.
 * Each helper hands its new view to Group::Insert as a unique_ptr and returns the raw pointer that
 * Insert gives back.
 */
#include "ui/controls.h"

#include <memory>
#include <string>

namespace korvant {
namespace {

constexpr std::size_t kTitleCapacity = 80;
constexpr std::size_t kTextCapacity = 255;

}  // namespace

Palette HighlightText::GetPalette() const {
  // The one-entry palette has static storage, so the Palette returned still refers to valid data
  // after the call.
  static constexpr uint8_t kPalette[] = {13};
  return kPalette;
}

Button* AddButton(Group& group, Rect& rect, std::string_view title, uint16_t command,
                  uint8_t button_flags, int dx, int dy) {
  Button* button = group.Insert(std::make_unique<Button>(
      rect, std::string(title.substr(0, kTitleCapacity)), command, button_flags));
  // The rect moves only after the button has been built from it. Calling again with the same rect
  // places the next button dx columns and dy rows further on, for example a row of buttons 12
  // columns apart with dx = 12 and dy = 0.
  rect.Move(dx, dy);
  return button;
}

StaticText* AddStaticText(Group& group, std::string_view text, int ax, int ay, int bx, int by) {
  // substr leaves shorter texts as they are, and only longer ones lose their tail.
  return group.Insert(std::make_unique<StaticText>(Rect(ax, ay, bx, by),
                                                   std::string(text.substr(0, kTextCapacity))));
}

HighlightText* AddHighlightText(Group& group, std::string_view text, int ax, int ay, int bx,
                                int by) {
  return group.Insert(std::make_unique<HighlightText>(
      Rect(ax, ay, bx, by), std::string(text.substr(0, kTextCapacity))));
}

}  // namespace korvant
