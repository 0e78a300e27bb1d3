#pragma once
// The installation run, started by the install command.

#include "dos/dos_services.h"
#include "engine/run_state.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "startup/install_events.h"
#include "startup/messages.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"

namespace korvant {

enum class RunEnding {
  kQuit,  // the run has ended: the program ends with it
  kStay,  // the user declined before anything happened: back to the desktop
};

// What an installation run works with besides the block it installs, which is its own.
struct InstallationParts {
  PackageReader& reader;   // the open package, read on block by block
  StartupState& startup;   // the package state, the help text, the scenario, the catalogue
  PackageHeader& package;  // the header's values; the block headers renew its help options
  Messages& messages;      // the texts; the current block's texts are replaced block by block
  RunState& run;           // set afresh when the run starts, left as the run ends it
  DosServices& dos;
  UserPrompts& prompts;
  InstallEvents* events = &NoInstallEvents();  // told what the run changes; never null
};

// Checks that the installation can start (the package, its version, the scenario, the
// scenario question) and runs it.
RunEnding RunInstallation(const InstallationParts& parts);

}  // namespace korvant
