#pragma once
// An event travelling through the views: a key press, a mouse press, a command aimed at the
// focused views, or a broadcast to every view of a group.

#include <cstdint>

#include "views/geometry.h"

namespace korvant {

class View;

enum EventKind : uint16_t {
  evNothing = 0x0000,
  evMouseDown = 0x0001,
  evKeyDown = 0x0010,
  evCommand = 0x0100,
  evBroadcast = 0x0200,
};

// Events that go to the focused view (and to views that look before or after it), and
// events that go to the view under the mouse.
inline constexpr uint16_t kFocusedEvents = evKeyDown | evCommand;
inline constexpr uint16_t kPositionalEvents = evMouseDown;

struct Event {
  uint16_t what = evNothing;
  uint16_t key_code = 0;    // evKeyDown
  uint16_t command = 0;     // evCommand, evBroadcast
  View* source = nullptr;   // evBroadcast: the sender; a cleared event: the view that took it
  Point mouse;              // evMouseDown: screen cell
  uint8_t button = 0;       // evMouseDown: 0 left, 1 middle, 2 right

  uint8_t char_code() const { return static_cast<uint8_t>(key_code & 0xFF); }
  uint8_t scan_code() const { return static_cast<uint8_t>(key_code >> 8); }

  static Event Key(uint16_t code) {
    Event e;
    e.what = evKeyDown;
    e.key_code = code;
    return e;
  }
  static Event Command(uint16_t command, View* source = nullptr) { return Carrying(evCommand, command, source); }
  static Event Broadcast(uint16_t command, View* source = nullptr) { return Carrying(evBroadcast, command, source); }
  // A command event or a broadcast: `what` says which.
  static Event Carrying(uint16_t what, uint16_t command, View* source) {
    Event e;
    e.what = what;
    e.command = command;
    e.source = source;
    return e;
  }
  static Event MouseDown(Point where, uint8_t button = 0) {
    Event e;
    e.what = evMouseDown;
    e.mouse = where;
    e.button = button;
    return e;
  }
};

}  // namespace korvant
