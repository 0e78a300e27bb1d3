#pragma once
// Every piece of the installer's state over the test's drives, held together for the tests
// (the program holds them as separate objects), with the narrow parts that the functions
// under test take built from them. Each test builds a fresh one.

#include "dos/dos_services.h"
#include "engine/installation_run.h"
#include "engine/run_state.h"
#include "engine/unpack_parts.h"
#include "package/block_header.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "startup/message_package_prompts.h"
#include "startup/messages.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"
#include "system/system_change.h"

namespace korvant::testing {

struct InstallerPieces {
  explicit InstallerPieces(DriveMap drives) : dos(std::move(drives)) {}
  InstallerPieces(const InstallerPieces&) = delete;
  InstallerPieces& operator=(const InstallerPieces&) = delete;

  DosServices dos;
  StartupState startup;
  Messages messages;  // catalogue, FontKind and the current block's texts
  PackageHeader package;
  BlockHeader block;  // the block state of the tests that read block headers themselves
  RunState run;
  // How the installer asks and tells the user; a test sets its fake, the application its
  // screen's prompts.
  NoScreenPrompts no_screen_prompts;
  UserPrompts* prompts = &no_screen_prompts;
  MessagePackagePrompts package_prompts{messages, prompts};
  PackageReader reader{startup, dos, package_prompts};

  // The run's block log, or none before the run.
  const BlockLog* block_log() const { return run.block_log ? &*run.block_log : nullptr; }
  SystemChange change() { return {dos, messages, prompts}; }
  UnpackParts unpack_parts() { return {reader, block, run, package, change()}; }
  BlockHeaderSurroundings block_surroundings() {
    return {package, messages.block_texts, startup, startup.external_command, block_log(), run.default_drive};
  }
  // What RunInstallation takes, with the prompts in force now.
  InstallationParts installation() { return {reader, startup, package, messages, run, dos, *prompts}; }
};

}  // namespace korvant::testing
