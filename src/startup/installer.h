#pragma once
// The one installer context: every piece of process-wide state, grouped by owner, passed
// down to whatever needs it. Each test builds a fresh one.

#include "engine/run_state.h"
#include "package/block_header.h"
#include "package/package_header.h"
#include "package/user_prompts.h"
#include "dos/dos_services.h"
#include "startup/messages.h"
#include "startup/startup_state.h"

namespace korvant {

struct Installer {
  explicit Installer(DriveMap drives) : dos(std::move(drives)) {}
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;

  DosServices dos;
  StartupState startup;
  Messages messages;  // catalogue, FontKind and the current block's texts
  PackageHeader package;
  BlockHeader block;  // the current block state
  RunState run;
  // How the installer asks and tells the user; the application sets it (tests set a fake).
  NoScreenPrompts no_screen_prompts;
  UserPrompts* prompts = &no_screen_prompts;
};

}  // namespace korvant
