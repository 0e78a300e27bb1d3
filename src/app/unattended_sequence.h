#pragma once
// The installer's start-up sequence with no screen (korvant --unattended): the same start-up
// and installation run as on the screen, answered by the unattended prompts, with messages
// and progress as lines on standard error.

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "app/run_records.h"
#include "integrity/minisign_format.h"

namespace korvant {

// Runs the whole installation over `dos`; returns the exit status (0 installed, 1 not
// installed, or the named error's). A fatal run-time error leaves as a FatalError exception.
// The run is told to the `records`. With `trusted_key` nothing is installed unless that key
// signed the package's checksum file. `unpack_jobs` items of a block are decoded at once.
int RunUnattendedSequence(DosServices& dos, std::string_view program_path, const std::vector<std::string>& args,
                          const RunRecords& records = {},
                          const std::optional<MinisignPublicKey>& trusted_key = std::nullopt, int unpack_jobs = 1);

// Whether the installer's arguments name a scenario (/SCE:).
bool NamesScenario(const std::vector<std::string>& args);

}  // namespace korvant
