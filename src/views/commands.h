#pragma once
// Every command code of the program, in one list: the framework's own, the installer's
// dialogs and menus, and the steps of a block's unpacking. They share one list because the
// framework carries any of them in the same events and a code taken twice would end a dialog
// with the wrong meaning. Codes up to 255 can be disabled.

#include <cstdint>

namespace korvant {

enum Command : uint16_t {
  // The framework's own.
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

  // The installer's menus and dialogs.
  cmInstall = 101,
  cmHelp = 102,
  cmAbout = 103,
  cmSkip = 104,
  cmHelpButton = 105,
  cmRetry = 111,

  // The unpacking of a block's data: each step returns the next one, which the unpacking
  // loop (BlockUnpacker::RunToEnd) carries out.
  cmBlockEnd = 4,          // the block's stream has ended
  cmNextCommand = 106,     // read and carry out the next stream command
  cmAbortBlock = 107,      // the block and the installation end here
  cmOpenFile = 108,        // a file record has been read: create the file
  cmFileTrailer = 109,     // the file's patch record, time stamp and attributes
  cmFileData = 112,        // the file's compressed item
  cmCopyAdditional = 113,  // the block's additional files, before its stream
};

namespace command_registry {

// Names every code once. Two codes with one value do not compile here (a duplicate case
// value), and a code added above but not here draws a -Wswitch warning.
constexpr bool Registered(Command command) {
  switch (command) {
    case cmQuit: case cmMenu: case cmNext: case cmPrev: case cmOK: case cmCancel: case cmYes:
    case cmNo: case cmDefault: case cmReceivedFocus: case cmReleasedFocus:
    case cmCommandSetChanged: case cmGrabDefault: case cmReleaseDefault:
    case cmInstall: case cmHelp: case cmAbout: case cmSkip: case cmHelpButton: case cmRetry:
    case cmBlockEnd: case cmNextCommand: case cmAbortBlock: case cmOpenFile: case cmFileTrailer:
    case cmFileData: case cmCopyAdditional:
      return true;
  }
  return false;
}

}  // namespace command_registry

}  // namespace korvant
