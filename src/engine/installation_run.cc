#include "engine/installation_run.h"

#include "startup/installer.h"
#include "startup/message_defaults.h"

namespace korvant {
namespace {

constexpr uint16_t kPackageMissingFlags = mbOK | mbHelp;

void ResetRunValues(Installer& installer) {
  installer.run = RunState{};
  FreeBlockData(installer);
  installer.block.dir_list_file.clear();
  installer.block.banner_text.clear();
  installer.block.output_file_data.clear();
}

// The checks before the first block; false when the run ends with them.
bool StartChecksPass(Installer& installer) {
  const Messages& messages = installer.messages;
  StartupState& state = installer.startup;
  UserPrompts& prompts = *installer.prompts;
  if (!state.package_open) {
    prompts.MessageBox(messages.Text(11), messages.Text(12, VolumePath(state.volume)), kPackageMissingFlags);
    return false;
  }
  const PackageHeader& package = installer.package;
  if (!package.FormatKnown()) {
    std::string_view version(package.version.data(), package.version.size());
    prompts.MessageBox(messages.Text(11),
                       messages.FormatMessage(VersionMessageDefault(version), 13, VolumePath(state.volume)),
                       mbOK);
    return false;
  }
  if (!state.scenario_name.empty() && !state.scenario_active && !messages.SwitchedOff(110)) {
    prompts.MessageBox(messages.Text(11), messages.Text(110, state.scenario_name), mbOK);
    return false;
  }
  if (state.scenario_active && !messages.SwitchedOff(111) &&
      prompts.MessageBox("", messages.Text(111, state.scenario_name), mbOK | mbCancel) == cmCancel) {
    return false;
  }
  return true;
}

}  // namespace

RunEnding RunInstallation(Installer& installer) {
  ResetRunValues(installer);
  if (!StartChecksPass(installer)) return RunEnding::kQuit;
  // The walk over the blocks comes here; until it exists nothing is installed and the
  // user is back on the desktop.
  return RunEnding::kStay;
}

}  // namespace korvant
