#pragma once
// The lines of a small text file, as views into its bytes.

#include <string_view>
#include <vector>

namespace korvant {

// Splits `text` at each '\n'; a '\r' before it is dropped, and a final '\n' ends the last
// line rather than starting an empty one.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace korvant
