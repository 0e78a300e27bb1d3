#pragma once
// The free-space check before files are written to a drive.

#include <cstdint>
#include <string>
#include <vector>

#include "system/system_change.h"

namespace korvant {


// True when `size_kib` KiB fit on the drive of `path` (its first character), when the size
// is 0 or the path empty, or when "/F" among the command line's `arguments` switches the
// check off.
// Otherwise tells the user: a drive that does not exist (kNoSuchDrive), or not enough space
// (`no_space`, with the whole size asked for in MB), and returns false.
bool CheckDiskSpace(const SystemChange& change, const std::vector<std::string>& arguments, int32_t size_kib,
                    const std::string& path, MessageId no_space);

// The size shown in the message: KiB / 1024 with two decimals, at least 4 characters.
std::string MegabyteFigure(int32_t size_kib);

}  // namespace korvant
