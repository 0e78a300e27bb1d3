/*
 * Implements the base view's geometry, state flags, event plumbing and output. Coordinates,
 * colours and the application are all found by walking owner_ links up to the root. Each Write
 * function turns view coordinates into global ones and hands every cell to the application's
 * PaintCell. ClearEvent marks an event as taken, and Message relies on that mark to report which
 * view took it. State changes notify the owner and ask for a repaint through DrawView, which has
 * an effect only once the view sits under an Application.
 */
#include "views/view.h"

#include "views/application.h"
#include "views/group.h"

namespace korvant {

View::View(const Rect& bounds) { SetBounds(bounds); }

View::~View() {
  // A borrowed view that goes away while still inserted takes itself out.
  if (owner_ != nullptr) owner_->Remove(this);
}

void View::Draw() {
  // Fills every row with blanks in colour 1 of the palette chain; a view of zero size writes
  // nothing.
  for (int y = 0; y < size_.y; ++y) WriteChars(0, y, ' ', MapColour(1), size_.x);
}

void View::DrawView() {
  if (Application* app = application()) app->Invalidate();
}

void View::HandleEvent(Event& event) {
  // Only a selectable view that is neither selected already nor disabled reacts; without
  // ofFirstClick the selecting click is consumed so it does not also act on the view.
  if (event.what == evMouseDown && (options_ & ofSelectable) != 0 &&
      (state_ & (sfSelected | sfDisabled)) == 0) {
    Select();
    if ((options_ & ofFirstClick) == 0) ClearEvent(event);
  }
}

void View::ClearEvent(Event& event) {
  event.what = evNothing;
  event.source = this;
}

void View::PutEvent(const Event& event) {
  if (Application* app = application()) app->PutEvent(event);
}

void View::GetEvent(Event& event) {
  // A view without an owner has no route to the application, so it returns an empty event instead
  // of waiting.
  if (owner_ != nullptr) {
    owner_->GetEvent(event);
  } else {
    event = Event();
  }
}

void View::EndModal(uint16_t command) {
  if (owner_ != nullptr) owner_->EndModal(command);
}

void View::SetState(uint16_t flag, bool enable) {
  uint16_t before = state_;
  state_ = enable ? static_cast<uint16_t>(state_ | flag) : static_cast<uint16_t>(state_ & ~flag);
  // Returning when nothing changed keeps repeated calls from broadcasting focus messages again and
  // repainting.
  if (state_ == before) return;
  if (owner_ == nullptr) return;
  switch (flag) {
    case sfVisible:
      if ((options_ & ofSelectable) != 0) owner_->ResetCurrent();
      break;
    case sfSelected:
      // Selection becomes focus only inside a focused owner; this recursive call then sends the
      // focus broadcast below.
      if (owner_->GetState(sfFocused)) SetState(sfFocused, enable);
      break;
    case sfFocused:
      Message(owner_, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
      break;
    default:
      break;
  }
  DrawView();
}

void View::Show() { SetState(sfVisible, true); }
void View::Hide() { SetState(sfVisible, false); }

void View::Select() {
  if ((options_ & ofSelectable) == 0 || owner_ == nullptr) return;
  owner_->SetCurrent(this);
}

void View::SetBounds(const Rect& bounds) {
  origin_ = bounds.a;
  // Negative widths or heights are clamped to zero, so an inverted Rect gives an empty view.
  size_ = {bounds.Width() > 0 ? bounds.Width() : 0, bounds.Height() > 0 ? bounds.Height() : 0};
  DrawView();
}

Point View::MakeGlobal(Point local) const {
  // Adds the origin of this view and of every owner up to the root; MakeLocal subtracts the same
  // chain.
  for (const View* v = this; v != nullptr; v = v->owner_) local = local + v->origin_;
  return local;
}

Point View::MakeLocal(Point global) const {
  for (const View* v = this; v != nullptr; v = v->owner_) global = global - v->origin_;
  return global;
}

bool View::ContainsMouse(const Event& event) const {
  return GetState(sfVisible) && GetExtent().Contains(MakeLocal(event.mouse));
}

uint8_t View::MapColour(uint8_t index) const {
  // Each palette in the chain maps the index to a position in the next one up, and views without a
  // palette pass it through unchanged. For example, index 2 in a palette {5, 6} becomes 6, which
  // is then looked up in the owner's palette.
  for (const View* v = this; v != nullptr; v = v->owner_) {
    Palette palette = v->GetPalette();
    if (palette.empty()) continue;
    // Index 0, an index past the palette's end, or a zero entry gives kErrorAttribute instead of
    // reading out of range.
    if (index == 0 || index > palette.size()) return kErrorAttribute;
    index = palette[index - 1];
    if (index == 0) return kErrorAttribute;
  }
  return index;
}

Application* View::application() const {
  const View* v = this;
  while (v->owner_ != nullptr) v = v->owner_;
  // Null when the root of the chain is not an Application; the drawing and command helpers then do
  // nothing.
  return const_cast<Application*>(dynamic_cast<const Application*>(v));
}

bool View::CommandEnabled(uint16_t command) const {
  Application* app = application();
  // With no application, every command counts as enabled.
  return app == nullptr || app->CommandEnabled(command);
}

void View::EnableCommands(std::initializer_list<uint16_t> commands) {
  if (Application* app = application()) app->EnableCommands(commands);
}

void View::DisableCommands(std::initializer_list<uint16_t> commands) {
  if (Application* app = application()) app->DisableCommands(commands);
}

void View::WriteChars(int x, int y, uint8_t ch, uint8_t attr, int count) {
  Application* app = application();
  if (app == nullptr) return;
  for (int i = 0; i < count; ++i) app->PaintCell(MakeGlobal({x + i, y}), Cell{ch, attr}, this);
}

void View::WriteStr(int x, int y, std::string_view text, uint8_t attr) {
  Application* app = application();
  if (app == nullptr) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    app->PaintCell(MakeGlobal({x + static_cast<int>(i), y}),
                   Cell{static_cast<uint8_t>(text[i]), attr}, this);
  }
}

void View::WriteCells(int x, int y, std::span<const Cell> cells) {
  Application* app = application();
  if (app == nullptr) return;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    app->PaintCell(MakeGlobal({x + static_cast<int>(i), y}), cells[i], this);
  }
}

int View::WriteMarked(int x, int y, std::string_view text, uint8_t normal, uint8_t hot,
                      int limit) {
  Application* app = application();
  int written = 0;
  bool marked = false;
  for (char c : text) {
    // Each '~' toggles the colour and takes no cell: "~Alt-X~ Konec" writes 11 cells, the first
    // five in hot.
    if (c == '~') {
      marked = !marked;
      continue;
    }
    if (written >= limit) break;
    // Counting goes on without an application, so the returned width is the same whether or not
    // anything is painted.
    if (app != nullptr) {
      app->PaintCell(MakeGlobal({x + written, y}),
                     Cell{static_cast<uint8_t>(c), marked ? hot : normal}, this);
    }
    ++written;
  }
  return written;
}

View* Message(View* receiver, uint16_t what, uint16_t command, View* source) {
  if (receiver == nullptr) return nullptr;
  Event event;
  event.what = what;
  event.command = command;
  event.source = source;
  receiver->HandleEvent(event);
  // ClearEvent stored the taking view in source; an event nobody took gives nullptr.
  return event.what == evNothing ? event.source : nullptr;
}

}  // namespace korvant
