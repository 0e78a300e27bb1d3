/*
 * Runs the installer on a screen. The start-up steps come first, then the log's start record, then
 * InstallerApp, whose two callbacks load the catalogues and the header tail and run the recorded
 * installation. When it returns, the result is 0; whether the installation completed reaches only
 * the log's end record.
 */
#include "app/startup_sequence.h"


#include "engine/installation_run.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "startup/message_package_prompts.h"
#include "startup/messages.h"
#include "startup/startup.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"
#include "ui/installer_app.h"

namespace korvant {

int RunStartupSequence(DosServices& dos, Screen& screen, std::string_view program_path,
                       const std::vector<std::string>& args, const RunRecords& records,
                       const std::optional<MinisignPublicKey>& trusted_key, int unpack_jobs) {
  StartupState startup;
  startup.trusted_key = trusted_key;
  startup.unpack_jobs = unpack_jobs;
  Messages messages;  // catalogue, FontKind and the current block's texts
  PackageHeader package;
  RunState run;
  // Nothing can be shown until the application puts its screen's prompts in this slot.
  NoScreenPrompts no_screen_prompts;
  // This variable itself is the slot that RunRecordedInstallation swaps, so a logging wrapper it
  // installs replaces what the slot points to for the run.
  UserPrompts* prompts = &no_screen_prompts;
  MessagePackagePrompts package_prompts(messages, prompts);
  PackageReader reader{startup, dos, package_prompts};

  RunStartupBeforeApplication(reader, startup, package, messages, program_path, args);
  // Reads startup.volume as the start-up steps left it.
  StartLog(records, dos, startup.volume);
  InstallerApp app(
      screen, {messages, startup, package, prompts, run.block_log},
      [&] { LoadCataloguesAndHeaderTail(reader, startup, package, messages); },
      [&] {
        // The slot is dereferenced only when the callback runs, so it passes whatever prompts the
        // application has put there by then.
        return RunRecordedInstallation({reader, startup, package, messages, run, dos, *prompts}, prompts, records);
      });
  app.Run();
  EndLog(records, run.complete ? "installed" : "not-installed", 0);
  return 0;
}

}  // namespace korvant
