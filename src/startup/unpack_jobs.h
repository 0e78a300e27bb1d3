#pragma once
// How many items of a block are decoded at once, as the user chooses it for the installer
// and for the packer's extract command: the option --jobs N, else the environment variable
// KORVANT_JOBS, else one job per processor. One job decodes on the reading thread alone.

#include <optional>
#include <string>

namespace korvant {

inline constexpr int kMostUnpackJobs = 64;

// The jobs for the value of the option (nullopt when it was not given) and of the
// environment variable (empty when it is not set). Nullopt, with `error` saying which was
// wrong, for a value that is no whole number from 1 to kMostUnpackJobs.
std::optional<int> ChooseUnpackJobs(const std::optional<std::string>& option, const std::string& environment,
                                    std::string& error);

}  // namespace korvant
