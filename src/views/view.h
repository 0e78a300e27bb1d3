#pragma once
// The base of everything on the screen: a rectangle in its owner's coordinates that draws
// itself, handles events and looks its colours up through the owner chain.
//
// Views draw only from Draw(), which the application calls when it repaints the screen;
// DrawView() asks for that repaint. A view is owned by the group it is inserted into.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "screen/screen_buffer.h"
#include "views/commands.h"
#include "views/event.h"
#include "views/geometry.h"
#include "views/palette.h"

namespace korvant {

class Application;
class Group;

enum ViewState : uint16_t {
  sfVisible = 0x0001,
  sfCursorVis = 0x0002,
  sfCursorIns = 0x0004,  // block cursor: overwrite mode
  sfSelected = 0x0020,
  sfFocused = 0x0040,
  sfDisabled = 0x0100,
  sfModal = 0x0200,
};

enum ViewOption : uint16_t {
  ofSelectable = 0x0001,   // can be selected (focused) with Tab or the mouse
  ofFirstClick = 0x0004,   // the click that selects the view also acts on it
  ofPreProcess = 0x0010,   // sees focused events before the focused view
  ofPostProcess = 0x0020,  // sees focused events after the focused view
};

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- drawing ---
  // Draws the whole view with the Write functions. The default fills it with blanks.
  virtual void Draw();
  // Asks for the view to be drawn again (the screen is repainted before it is shown).
  void DrawView();

  // --- events ---
  // The default selects a selectable view that is clicked.
  virtual void HandleEvent(Event& event);
  // Marks the event as taken by this view.
  void ClearEvent(Event& event);
  // Puts an event into the application's one pending-event slot, replacing one that has
  // not been delivered yet.
  void PutEvent(const Event& event);
  // The next event from the application (pending event, then input); evNothing when none
  // waits. Never blocks.
  virtual void GetEvent(Event& event);
  // Ends the innermost modal execution around this view with the command.
  virtual void EndModal(uint16_t command);

  // --- state ---
  virtual void SetState(uint16_t flag, bool enable);
  bool GetState(uint16_t flags) const { return (state_ & flags) == flags; }
  uint16_t state() const { return state_; }
  uint16_t options() const { return options_; }
  void SetOptions(uint16_t options) { options_ = options; }
  uint16_t event_mask() const { return event_mask_; }
  void SetEventMask(uint16_t mask) { event_mask_ = mask; }
  void Show();
  void Hide();
  // Makes a selectable view its owner's current (focused) view; others are left alone.
  void Select();

  // --- geometry ---
  Rect GetBounds() const { return Rect(origin_, origin_ + size_); }
  Rect GetExtent() const { return Rect(Point{0, 0}, size_); }
  void SetBounds(const Rect& bounds);
  Point origin() const { return origin_; }
  Point size() const { return size_; }
  Point MakeGlobal(Point local) const;
  Point MakeLocal(Point global) const;
  bool ContainsMouse(const Event& event) const;

  // --- cursor ---
  void SetCursor(int x, int y) { cursor_ = {x, y}; }
  Point cursor() const { return cursor_; }
  void ShowCursor() { SetState(sfCursorVis, true); }
  void HideCursor() { SetState(sfCursorVis, false); }
  void BlockCursor() { SetState(sfCursorIns, true); }
  void NormalCursor() { SetState(sfCursorIns, false); }

  // --- colours ---
  // No palette of its own by default.
  virtual Palette GetPalette() const { return {}; }
  // The attribute of colour number `index`, looked up through the owner chain.
  uint8_t MapColour(uint8_t index) const;

  // --- commands (of the application this view belongs to) ---
  bool CommandEnabled(uint16_t command) const;
  void EnableCommands(std::initializer_list<uint16_t> commands);
  void DisableCommands(std::initializer_list<uint16_t> commands);

  Group* owner() const { return owner_; }
  Application* application() const;
  // The group this view is, or nullptr.
  virtual Group* AsGroup() { return nullptr; }

 protected:
  // Writing cells, in view coordinates, clipped to what the view may paint. Only valid
  // inside Draw().
  void WriteChars(int x, int y, uint8_t ch, uint8_t attr, int count);
  void WriteStr(int x, int y, std::string_view text, uint8_t attr);
  void WriteCells(int x, int y, std::span<const Cell> cells);
  // Writes a text with "~" marks: the marked part in `hot`, the rest in `normal`. Returns
  // the number of cells written.
  int WriteMarked(int x, int y, std::string_view text, uint8_t normal, uint8_t hot, int limit);

  uint16_t state_ = sfVisible;
  uint16_t options_ = 0;
  uint16_t event_mask_ = evMouseDown | evKeyDown | evCommand;

 private:
  friend class Group;
  Group* owner_ = nullptr;
  Point origin_;
  Point size_;
  Point cursor_;
};

// Hands an event to a view's handler at once and returns the view that took it (the
// event's source after it was cleared), or nullptr.
View* Message(View* receiver, uint16_t what, uint16_t command, View* source);

}  // namespace korvant
