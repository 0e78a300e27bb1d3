#pragma once
// Command codes of the framework. Codes up to 255 can be disabled; the installer's own
// commands (101 and up) live beside these.

#include <cstdint>

namespace korvant {

enum Command : uint16_t {
  cmQuit = 1,              // ends the application's event loop
  cmMenu = 3,              // activates the menu bar
  cmNext = 7,              // window commands: the focus moves on or back in the selected
  cmPrev = 8,              // window; enabled while a window is selected
  cmOK = 10,
  cmCancel = 11,
  cmYes = 12,
  cmNo = 13,
  cmDefault = 14,          // broadcast: the default button presses itself (Enter)
  cmReceivedFocus = 50,    // broadcast to the owner: the event's source got the focus
  cmReleasedFocus = 51,    // broadcast to the owner: the event's source lost the focus
  cmCommandSetChanged = 52,  // broadcast while idle: commands were enabled or disabled
  cmGrabDefault = 61,      // broadcast: a focused button acts as the default button
  cmReleaseDefault = 62,   // broadcast: the default button is the default again
};

}  // namespace korvant
