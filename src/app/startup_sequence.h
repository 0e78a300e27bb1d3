#pragma once
// The installer's whole start-up sequence: the start-up up to the application, then the one
// application on the screen. It lives beside the program entry because it is the one place
// that joins the readers and the engine to the user interface.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "app/run_records.h"
#include "integrity/minisign_format.h"
#include "screen/screen.h"

namespace korvant {

// Runs the whole installer on the screen over `dos`; returns the exit code. The state of
// the start-up and of the installation lives as long as the sequence. With `trusted_key`
// nothing is installed unless that key signed the package's checksum file. A fatal run-time
// error leaves as a FatalError exception. The run is told to the `records`. `unpack_jobs`
// items of a block are decoded at once.
int RunStartupSequence(DosServices& dos, Screen& screen, std::string_view program_path,
                       const std::vector<std::string>& args, const RunRecords& records = {},
                       const std::optional<MinisignPublicKey>& trusted_key = std::nullopt, int unpack_jobs = 1);

}  // namespace korvant
