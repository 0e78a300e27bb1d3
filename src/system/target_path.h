#pragma once
// The path of a file in the current block's target directory.

#include <string>
#include <string_view>

namespace korvant {


// `target_dir` (TargetDir, without a trailing backslash) + "\" + name, cut to 79 bytes.
std::string TargetFilePath(std::string_view target_dir, std::string_view name);

}  // namespace korvant
