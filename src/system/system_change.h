#pragma once
// What every change on the user's system works with: the DOS services, the messages and
// prompts through which it tells the user about its troubles and asks what to do, and the
// listener it tells what it changed.

#include "dos/dos_services.h"
#include "startup/install_events.h"
#include "startup/messages.h"
#include "startup/user_prompts.h"

#include "system/system_change.h"

namespace korvant {

struct SystemChange {
  DosServices& dos;
  const Messages& messages;
  UserPrompts* prompts;  // never null
  InstallEvents* events = &NoInstallEvents();  // never null
};

}  // namespace korvant
