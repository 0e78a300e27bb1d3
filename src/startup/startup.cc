/*
 * Runs the installer's startup in two stages. The first resets the startup state, probes the
 * platform and the font height, parses the command line and loads the scenario. For an open
 * package it also loads the checksums and reads the package head. The second stage loads the
 * message catalogue, the rest of the header and, without an active scenario, the block catalogue.
 * The integrity failure recorded by the first stage decides when the second calls EndForIntegrity.
 */
#include "startup/startup.h"

#include "package/package_checksums.h"
#include "package/package_header.h"
#include "dos/platform_probe.h"
#include "startup/block_catalogue.h"
#include "startup/command_line.h"
#include "startup/message_catalog.h"

namespace korvant {
namespace {

// Reads the scenario named on the command line into the scenario index.
void LoadScenarioStep(StartupState& state, DosServices& dos) {
  // The stored name is the one the file was looked for under, program directory included; the
  // scenario is active only when its file opened.
  LoadedScenario scenario = LoadScenario(dos, state.volume.program_dir, state.scenario_name);
  state.scenario_name = scenario.name;
  state.scenario_index = std::move(scenario.index);
  state.scenario_active = state.scenario_index.has_value();
}

}  // namespace

uint8_t ProbePlatform(const DosServices& dos) {
  DosVersion version = ProbeDosVersion(dos.GetEnv("KORVANT_DOS_VERSION"));
  return PlatformKindOf(version.major, version.minor);
}

void ProbeFontHeight(StartupState& state) {
  state.font_height = 0;
  uint8_t height = ProbeConsoleFontHeight();
  // Any height other than 14 or 16 is kept as 0.
  if (height == 14 || height == 16) state.font_height = height;
}

void RunStartupBeforeApplication(PackageReader& reader, StartupState& state, PackageHeader& package,
                                 Messages& messages, std::string_view program_path,
                                 const std::vector<std::string>& args) {
  DosServices& dos = reader.dos;
  state.platform_kind = ProbePlatform(dos);
  state.scenario_name.clear();
  state.help_text.clear();
  state.help_name.clear();
  // Texts are not recoded until the package head has been read with this font kind.
  messages.font_kind = 0;
  ProbeFontHeight(state);
  state.background_picture_length = 0;
  state.arguments = args;
  ParseCommandLine(state, dos, program_path, args);
  LoadScenarioStep(state, dos);
  state.integrity_failure.reset();
  // Without an open package nothing is read, and only the built-in help notice is set.
  if (state.package_open) {
    // Nothing is read from a package whose checksums or signature do not hold.
    state.integrity_failure = LoadPackageChecksums(reader);
    // The head is read only when the checksums hold; a failure stays in integrity_failure for the
    // second stage.
    if (!state.integrity_failure) ReadPackageHead(reader, package, messages.font_kind);
  } else {
    state.help_text = BuiltInHelpNotice();
  }
  state.dir_list_file_resolved = false;
  state.dir_list_file_refused = false;
  state.external_command_dir.clear();
  state.external_command.clear();
}

void LoadCataloguesAndHeaderTail(PackageReader& reader, StartupState& state, PackageHeader& package,
                                 Messages& messages) {
  // Cleared first, so without a package the catalogue stays unloaded and every text comes from its
  // default.
  messages.catalog = MessageCatalog{};
  if (!state.package_open) return;
  // Without checksums in force (the checksum file or its signature was refused) nothing
  // vouches for the message catalogue: the built-in texts tell why.
  if (state.integrity_failure && !state.checksums) EndForIntegrity(reader.prompts, *state.integrity_failure);
  FileOpener open_companion = [&reader](std::string_view path) { return OpenPackageCompanion(reader, path); };
  messages.catalog = LoadMessageCatalog(open_companion, state.volume.program_dir.str());
  // With checksums in force, the failure is reported only after the catalogue has loaded, so the
  // report can use catalogue texts.
  if (state.integrity_failure) EndForIntegrity(reader.prompts, *state.integrity_failure);
  ReadPackageHeadTail(reader, package, state, state.background_picture_length);
  // With an active scenario the block catalogue is not loaded here and keeps whatever the state
  // already holds.
  if (!state.scenario_active) state.block_catalogue = LoadBlockCatalogue(open_companion, state);
}

}  // namespace korvant
