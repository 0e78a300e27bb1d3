#pragma once
// File selection: which files of a block a scenario's file list selects. An entry is a
// relative name (DIR\NAME.EXT) whose name and extension may hold the wildcards "*" and "?";
// the directory is compared as text.

#include <string_view>

#include "package/named_entry.h"

namespace korvant {

// Whether the file `relative_name` is selected by an entry of `selection`. The first entry
// that matches decides; an entry without wildcards selects one file only and is removed
// from the list. An empty list selects nothing.
bool MatchSelection(std::string_view relative_name, StringList& selection);

// Whether the entry selects the file: equal directories (letter case ignored), and name and
// extension (cut to 8 and 4) matched by WildMatch, letter case significant.
bool EntryMatches(std::string_view relative_name, std::string_view entry);

// Matches text against a pattern: "?" takes exactly one character; "*" at the end takes the
// rest of the text, otherwise the character after it is taken literally (even "*" or "?")
// at any later position of the text.
bool WildMatch(std::string_view text, std::string_view pattern);

// Whether the entry contains "*" or "?".
bool HasWildcard(std::string_view entry);

}  // namespace korvant
