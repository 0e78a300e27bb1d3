#pragma once
// The template of a generated file: its text with the directories chosen during the
// installation filled in. "$N" stands for the directory of the N-th block of the run,
// "$255" for the last file generated, "{name}" for the directory of the block of that name.

#include <string>
#include <string_view>

#include "package/named_entry.h"

namespace korvant {

struct ExpandedTemplate {
  std::string bytes;
  // False when a "$N" had nothing to refer to: `bytes` holds what came before it.
  bool complete = true;
};

// The character that ends a "$N" is written as it is, even "$" or "{". A "{name}" of a block
// not in the log stays as it is; a "{" without "}" loses what follows it.
ExpandedTemplate ExpandTemplate(std::string_view text, const BlockLog& log,
                                std::string_view last_generated_name);

}  // namespace korvant
