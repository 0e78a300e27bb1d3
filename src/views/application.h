#pragma once
// The application: the root group that owns the desktop, the status line and the menu bar,
// runs the one event loop, keeps the one pending-event slot and the set of enabled
// commands, and paints the views into the screen buffer.

#include <array>
#include <memory>

#include "screen/screen.h"
#include "views/command_set.h"
#include "views/group.h"

namespace korvant {

class Desktop;
class MenuBar;
class StatusLine;

class Application : public Group {
 public:
  explicit Application(Screen& screen);
  ~Application() override;

  // Creates and inserts the desktop (rows 1 to 23), then the status line (row 24), then
  // the menu bar (row 0), through the Init steps below. A derived application calls it at
  // the end of its constructor, so that its own Init steps are used.
  void Init();
  // The event loop: until the quit command, every event is handled; when none waits, the
  // handler runs with evNothing and the loop then waits for input.
  void Run();

  // The default desktop has the classic shaded background; there is no default status
  // line or menu bar.
  virtual std::unique_ptr<Desktop> InitDesktop(const Rect& bounds);
  virtual std::unique_ptr<StatusLine> InitStatusLine(const Rect& bounds);
  virtual std::unique_ptr<MenuBar> InitMenuBar(const Rect& bounds);

  // The pending event if there is one; otherwise the next key or mouse press; otherwise
  // the idle work runs and the event is evNothing. Never blocks. Keys and presses on the
  // status line are turned into its commands first.
  void GetEvent(Event& event) override;
  // Fills the pending-event slot; an event there that has not been delivered is replaced.
  void PutEvent(const Event& event) { pending_ = event; }
  bool EventPending() const { return pending_.what != evNothing; }
  // Sends the broadcast cmCommandSetChanged when commands were enabled or disabled since
  // the last one. Runs only when no event is pending and no input waits.
  virtual void Idle();
  // Blocks until input waits, unless an event is pending or idle work is due.
  void WaitForInput();

  void HandleEvent(Event& event) override;
  Palette GetPalette() const override { return ApplicationPalette(); }

  bool CommandEnabled(uint16_t command) const { return commands_.Has(command); }
  void EnableCommands(std::initializer_list<uint16_t> commands);
  void DisableCommands(std::initializer_list<uint16_t> commands);
  const CommandSet& commands() const { return commands_; }
  void SetCommands(const CommandSet& commands);

  // Hands the terminal to another program and takes it back, then redraws everything.
  void Suspend();
  void Resume();

  Screen& screen() { return screen_; }
  // The screen with every view drawn as it is now.
  const ScreenBuffer& PaintedScreen();
  // Marks the screen for repainting (what DrawView asks for).
  void Invalidate();
  // Paints all views into the buffer if anything asked for it.
  void Repaint();
  // Used by the views' Write functions while they draw.
  void PaintCell(Point global, Cell cell, const View* painter);

  Desktop* desktop() const { return desktop_; }
  StatusLine* status_line() const { return status_line_; }
  MenuBar* menu_bar() const { return menu_bar_; }

 private:
  void PaintTree(View& view, const Rect& clip);
  void PlaceCursor();
  bool StatusLineUnder(Point where) const;

  Screen& screen_;
  Event pending_;
  CommandSet commands_;
  bool command_set_changed_ = false;
  Desktop* desktop_ = nullptr;
  StatusLine* status_line_ = nullptr;
  MenuBar* menu_bar_ = nullptr;
  bool dirty_ = true;
  bool painting_ = false;
  Rect clip_;
  std::array<const View*, kScreenWidth * kScreenHeight> painter_{};
};

}  // namespace korvant
