#pragma once
// Titles with "~" marks ("~O~K", "ESC-~K~onec"): the marked character is the hot key.

#include <string_view>

#include "views/event.h"

namespace korvant {

// The upper case of the first marked character, or 0 without marks.
char HotKey(std::string_view title);

// Whether a key event asks for the hot key: Alt with the letter or digit, or, when
// `plain_letter` is allowed, the character itself in either case.
bool MatchesHotKey(const Event& event, char hot_key, bool plain_letter);

// The number of cells a marked title takes (the marks take none).
int MarkedLength(std::string_view title);

}  // namespace korvant
