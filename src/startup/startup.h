#pragma once
// The installer's start-up up to the application: platform, command line, package, scenario.
// Building and running the application is the program's own step (app/startup_sequence.h).

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "startup/messages.h"
#include "startup/startup_state.h"

namespace korvant {

// PlatformKind from the DOS version the host stands in for.
uint8_t ProbePlatform(const DosServices& dos);

// FontHeight: 14 or 16 when an 80-column text mode shows such a font, else 0.
void ProbeFontHeight(StartupState& state);

// The start-up up to the application: platform, command line, package, scenario, the head
// of the package header (into `package`, its FontKind into `messages`), read through
// `reader`, whose source is `state`. With a checksum file beside the package (or a trusted
// key) the checksums, the signature and the first volume are checked before the header is
// read; a failure is kept in `integrity_failure` and nothing is read from the package. A
// fatal run-time error leaves as a FatalError exception.
void RunStartupBeforeApplication(PackageReader& reader, StartupState& state, PackageHeader& package,
                                 Messages& messages, std::string_view program_path,
                                 const std::vector<std::string>& args);

// The start-up's step once the application's prompts are in force and before its desktop is
// built: with the package open, LoadMessageCatalog, ReadPackageHeadTail and, without a
// scenario, LoadBlockCatalogue, in this order; otherwise the catalogue is marked not loaded
// and nothing is read. With checksums in force each catalogue is checked before it is read.
// A failure of the checks found before the application (`integrity_failure`) is told here,
// in the catalogue's words when the catalogue passes its own check. A fatal read error and
// a failed check leave as a FatalError exception.
void LoadCataloguesAndHeaderTail(PackageReader& reader, StartupState& state, PackageHeader& package,
                                 Messages& messages);

}  // namespace korvant
