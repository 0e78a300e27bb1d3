#pragma once
// Every piece of process-wide state, grouped by owner, in one place: the program and the
// installation run hold it; whatever they call gets only the pieces it uses, as the
// accessors below hand them out. Each test builds a fresh one.

#include "engine/run_state.h"
#include "engine/unpack_parts.h"
#include "package/block_header.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "dos/dos_services.h"
#include "startup/message_package_prompts.h"
#include "startup/messages.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"
#include "system/system_change.h"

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
  // The package readers' view of the above.
  MessagePackagePrompts package_prompts{messages, prompts};
  PackageReader reader{startup, dos, package_prompts};

  // The run's block log, or none before the run.
  const BlockLog* block_log() const { return run.block_log ? &*run.block_log : nullptr; }
  // What a change on the system works with.
  SystemChange change() { return {dos, messages, prompts}; }
  // What the unpacking of the current block works with.
  UnpackParts unpack_parts() { return {reader, block, run, package, change()}; }
  // What reading a block header reaches beyond the block state.
  BlockHeaderSurroundings block_surroundings() {
    return {package, messages.block_texts, startup, startup.external_command,
            block_log(), run.default_drive};
  }
};

}  // namespace korvant
