#pragma once
// The one installer context: every piece of process-wide state, grouped by owner, passed
// down to whatever needs it. Each test builds a fresh one.

#include "platform/dos/dos_services.h"
#include "startup/messages.h"
#include "startup/startup_state.h"

namespace korvant {

struct Installer {
  explicit Installer(DriveMap drives) : dos(std::move(drives)) {}

  DosServices dos;
  StartupState startup;
  Messages messages;  // catalogue, FontKind and the current block's texts
};

}  // namespace korvant
