/*
 * Runs an installation without a screen. It builds the start-up, package and run state, puts the
 * unattended prompts (reporting lines to standard error) behind the message-package prompts the
 * reader uses, and then steps in a fixed order: start-up, log start, catalogues and header tail,
 * the recorded installation, log end. NamesScenario looks through the arguments for the scenario
 * switch.
 */
#include "app/unattended_sequence.h"

#include <cstdio>

#include "dos/standard_streams.h"
#include "engine/installation_run.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "startup/message_package_prompts.h"
#include "startup/messages.h"
#include "startup/startup.h"
#include "startup/startup_state.h"
#include "text/strings.h"
#include "unattended/report_lines.h"
#include "unattended/unattended_prompts.h"

namespace korvant {

int RunUnattendedSequence(DosServices& dos, std::string_view program_path, const std::vector<std::string>& args,
                          const RunRecords& records, const std::optional<MinisignPublicKey>& trusted_key,
                          int unpack_jobs) {
  StartupState startup;
  startup.trusted_key = trusted_key;
  startup.unpack_jobs = unpack_jobs;
  Messages messages;
  PackageHeader package;
  RunState run;
  ReportLines lines(stderr, IsTerminal(StandardStream::kError));
  UnattendedPrompts unattended(messages, dos, lines);
  UserPrompts* prompts = &unattended;
  MessagePackagePrompts package_prompts(messages, prompts);
  PackageReader reader{startup, dos, package_prompts};

  RunStartupBeforeApplication(reader, startup, package, messages, program_path, args);
  // The log starts only after the start-up, since it is given startup.volume as that step leaves
  // it.
  StartLog(records, dos, startup.volume);
  LoadCataloguesAndHeaderTail(reader, startup, package, messages);
  RunRecordedInstallation({reader, startup, package, messages, run, dos, unattended}, prompts, records);
  int status = unattended.ExitStatus(run.complete);
  // A named unattended error takes precedence in the log over whether the run completed.
  EndLog(records, unattended.error() ? ErrorName(*unattended.error()) : run.complete ? "installed" : "not-installed",
         status);
  return status;
}

bool NamesScenario(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Case-insensitive and anywhere inside an argument: "/sce:x" and "a/SCE:b" both count.
    if (UpperCase(arg).find("/SCE:") != std::string::npos) return true;
  }
  return false;
}

}  // namespace korvant
