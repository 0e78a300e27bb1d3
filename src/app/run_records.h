#pragma once
// What keeps a record of an installation run, on the screen or unattended alike: the install
// log (korvant --log=FILE: its start record once the package is known, every message box
// with its answer, every change the engine and the system changes report) and the recorded
// scenario (korvant --record-scenario=FILE).

#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "engine/installation_run.h"
#include "install_log/install_log.h"
#include "install_log/scenario_recorder.h"
#include "package/volume_path.h"

namespace korvant {

// Either may be absent.
struct RunRecords {
  InstallLog* log = nullptr;
  ScenarioRecorder* scenario = nullptr;
};

// The log's start record, when there is a log.
void StartLog(const RunRecords& records, DosServices& dos, const VolumeNaming& first_volume);

// Runs the installation, telling the records what it changes. With a log, the prompts in
// `slot` (which `parts.prompts` is) are wrapped for as long as the run lasts, so that the
// package readers' messages are recorded too.
RunEnding RunRecordedInstallation(const InstallationParts& parts, UserPrompts*& slot, const RunRecords& records);

// The log's end record, when there is a log.
void EndLog(const RunRecords& records, const std::string& status, int exit_code);

// The DOS paths of the package's volume files that are present, from the first on.
std::vector<std::string> PackageVolumes(DosServices& dos, VolumeNaming naming);

}  // namespace korvant
