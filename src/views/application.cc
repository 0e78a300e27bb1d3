/*
 * Runs the root view of the program. Init inserts the desktop, then the status line, then the menu
 * bar, so the menu bar ends up frontmost and is painted last. Run drives Group::Execute until
 * cmQuit reaches HandleEvent. Painting is lazy: Invalidate only sets dirty_, and Repaint runs
 * before input is read or awaited. Repaint draws the whole tree through PaintCell and records in
 * painter_ which view drew each cell, so PlaceCursor can hide a cursor that a front view covers. A
 * change to the commands only sets a flag, which Idle turns into a single broadcast.
 */
#include "views/application.h"

#include "views/desktop.h"
#include "views/menu_bar.h"
#include "views/status_line.h"

namespace korvant {

Application::Application(Screen& screen)
    : Group(Rect(0, 0, kScreenWidth, kScreenHeight)), screen_(screen) {
  // sfModal makes Group::EndModal store the quit command in end_state_, which ends Execute. The
  // direct Disable below leaves command_set_changed_ unset, so it sends no broadcast.
  state_ |= sfSelected | sfFocused | sfModal;
  // The window commands become available when a window is selected.
  commands_.Disable({cmNext, cmPrev});
}

Application::~Application() = default;

void Application::Init() {
  // When an Init step returns null, that member stays null and nothing is inserted.
  if (auto desktop = InitDesktop(Rect(0, 1, kScreenWidth, kScreenHeight - 1))) {
    desktop_ = Insert(std::move(desktop));
  }
  if (auto status_line = InitStatusLine(Rect(0, kScreenHeight - 1, kScreenWidth, kScreenHeight))) {
    status_line_ = Insert(std::move(status_line));
  }
  if (auto menu_bar = InitMenuBar(Rect(0, 0, kScreenWidth, 1))) {
    menu_bar_ = Insert(std::move(menu_bar));
  }
}

void Application::Run() { Execute(); }

std::unique_ptr<Desktop> Application::InitDesktop(const Rect& bounds) {
  auto desktop = std::make_unique<Desktop>(bounds);
  desktop->InitBackground();
  return desktop;
}

std::unique_ptr<StatusLine> Application::InitStatusLine(const Rect&) { return nullptr; }

std::unique_ptr<MenuBar> Application::InitMenuBar(const Rect&) { return nullptr; }

bool Application::StatusLineUnder(Point where) const {
  const auto& views = subviews();
  // Walks front to back, as Group::HandleEvent does for presses, and the first visible view under
  // the point decides. A view covering the status line therefore keeps the press from it. The
  // application's bounds start at 0,0, so screen cells compare directly with subview bounds.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if ((*it)->GetState(sfVisible) && (*it)->GetBounds().Contains(where)) {
      return *it == status_line_;
    }
  }
  return false;
}

void Application::GetEvent(Event& event) {
  if (pending_.what != evNothing) {
    event = pending_;
    pending_ = Event();
  } else {
    // Repainting before reading shows the result of the last handled event.
    Repaint();
    if (std::optional<InputEvent> input = screen_.ReadInput()) {
      event = input->kind == InputEvent::Kind::kKey
                  ? Event::Key(input->key)
                  : Event::MouseDown(Point{input->x, input->y}, input->button);
    } else {
      Idle();
      event = Event();
    }
  }
  // The status line sees every key, whether pending or read, but only the presses where it is in
  // front. It sees them before the event goes through the view tree.
  if (status_line_ != nullptr &&
      (event.what == evKeyDown || (event.what == evMouseDown && StatusLineUnder(event.mouse)))) {
    status_line_->HandleEvent(event);
  }
}

void Application::Idle() {
  if (!command_set_changed_) return;
  command_set_changed_ = false;
  Message(this, evBroadcast, cmCommandSetChanged, nullptr);
}

void Application::WaitForInput() {
  // Returning at once lets Execute loop straight back to deliver the pending event or to run Idle.
  if (pending_.what != evNothing || command_set_changed_) return;
  Repaint();
  screen_.WaitForInput();
}

void Application::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.what == evCommand && event.command == cmQuit) {
    // This is reached only if no subview cleared the quit command.
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void Application::EnableCommands(std::initializer_list<uint16_t> commands) {
  if (commands_.Enable(commands)) command_set_changed_ = true;
}

void Application::DisableCommands(std::initializer_list<uint16_t> commands) {
  if (commands_.Disable(commands)) command_set_changed_ = true;
}

void Application::SetCommands(const CommandSet& commands) {
  if (commands_ == commands) return;
  commands_ = commands;
  command_set_changed_ = true;
}

void Application::Suspend() { screen_.Suspend(); }

void Application::Resume() {
  screen_.Resume();
  // Invalidate comes first, since Repaint does nothing unless dirty_ is set.
  Invalidate();
  Repaint();
  screen_.Present(true);
}

const ScreenBuffer& Application::PaintedScreen() {
  Repaint();
  return screen_.buffer();
}

void Application::Invalidate() {
  // Requests made by views while they draw are dropped, so one frame cannot mark the next one as
  // needed.
  if (!painting_) dirty_ = true;
}

void Application::Repaint() {
  if (!dirty_) return;
  dirty_ = false;
  screen_.buffer().Fill(Cell{' ', 0x07});
  // Cleared so that a cell no view draws has no painter.
  painter_.fill(nullptr);
  painting_ = true;
  PaintTree(*this, GetExtent());
  painting_ = false;
  PlaceCursor();
}

// Parents are drawn before their children, and children in subview order, so a later subview
// overwrites an earlier one. Example: a view at global (10,5) of size (20,3) under clip
// (0,1,80,24) gets area (10,5)-(30,8), and its children are clipped to that area.
void Application::PaintTree(View& view, const Rect& clip) {
  if (!view.GetState(sfVisible)) return;
  Point origin = view.MakeGlobal(Point{0, 0});
  Rect area = Rect(origin, origin + view.size()).Intersect(clip);
  if (area.Empty()) return;
  clip_ = area;
  view.Draw();
  if (Group* group = view.AsGroup()) {
    for (View* child : group->subviews()) PaintTree(*child, area);
  }
}

void Application::PaintCell(Point global, Cell cell, const View* painter) {
  // Writes outside a Repaint, or outside the area of the view being drawn, are dropped. The last
  // writer of each cell is recorded.
  if (!painting_ || !clip_.Contains(global)) return;
  screen_.buffer().Put(global.x, global.y, cell);
  painter_[global.y * kScreenWidth + global.x] = painter;
}

void Application::PlaceCursor() {
  View* focused = this;
  // Follows current() down to the innermost current view.
  while (Group* group = focused->AsGroup()) {
    if (group->current() == nullptr) break;
    focused = group->current();
  }
  ScreenBuffer::Cursor cursor;
  if (focused != this && focused->GetState(sfCursorVis | sfFocused) &&
      focused->GetExtent().Contains(focused->cursor())) {
    Point at = focused->MakeGlobal(focused->cursor());
    // Shown only where the view itself is visible, not under a view in front of it.
    if (at.x >= 0 && at.y >= 0 && at.x < kScreenWidth && at.y < kScreenHeight &&
        painter_[at.y * kScreenWidth + at.x] == focused) {
      cursor = {at.x, at.y, true, focused->GetState(sfCursorIns)};
    }
  }
  screen_.buffer().SetCursor(cursor);
}

}  // namespace korvant
