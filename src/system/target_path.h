#pragma once
// The path of a file in a directory on the target drive: the block's target directory, one
// below it, the temporary directory.

#include <string>
#include <string_view>

namespace korvant {

// `target_dir` without its trailing backslashes + "\" + name, cut to 79 bytes (the longest
// path DOS has).
std::string TargetFilePath(std::string_view target_dir, std::string_view name);

}  // namespace korvant
