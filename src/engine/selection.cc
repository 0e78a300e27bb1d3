#include "engine/selection.h"

#include <cstdint>
#include <vector>

#include "text/strings.h"

namespace korvant {
namespace {

// A pattern as a sequence of steps. The character after a "*" is always a literal step, so
// a star is followed by a literal or ends the pattern.
struct Step {
  enum Kind : uint8_t { kLiteral, kAnyOne, kStar } kind;
  char c = 0;
};

std::vector<Step> Steps(std::string_view pattern) {
  std::vector<Step> steps;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      steps.push_back({Step::kStar});
      if (i + 1 < pattern.size()) steps.push_back({Step::kLiteral, pattern[++i]});
    } else if (pattern[i] == '?') {
      steps.push_back({Step::kAnyOne});
    } else {
      steps.push_back({Step::kLiteral, pattern[i]});
    }
  }
  return steps;
}

}  // namespace

// "*" followed by a literal q matches when q occurs at some later position and the rest of
// the pattern matches after it; that is a star in the usual sense followed by a literal step.
// So the usual matcher applies, which on a mismatch returns to the last star and lets it
// take one more character: polynomial time, where trying every position of every star in
// turn can take exponential time.
bool WildMatch(std::string_view text, std::string_view pattern) {
  const std::vector<Step> steps = Steps(pattern);
  std::size_t t = 0, s = 0;
  std::size_t star = steps.size();  // none yet
  std::size_t star_text = 0;        // where the text resumes when the last star takes more
  while (t < text.size()) {
    if (s < steps.size() && steps[s].kind == Step::kStar) {
      star = s++;
      star_text = t;
    } else if (s < steps.size() && (steps[s].kind == Step::kAnyOne || steps[s].c == text[t])) {
      ++s;
      ++t;
    } else if (star < steps.size()) {
      s = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  // The text is used up: only a final star may be left.
  return s == steps.size() || (s + 1 == steps.size() && steps[s].kind == Step::kStar);
}

bool HasWildcard(std::string_view entry) {
  return entry.find_first_of("*?") != std::string_view::npos;
}

bool EntryMatches(std::string_view relative_name, std::string_view entry) {
  const PathParts file = SplitPath(relative_name);
  const PathParts wanted = SplitPath(entry);
  return UpperCase(file.directory) == UpperCase(wanted.directory) &&
         WildMatch(file.name, wanted.name) && WildMatch(file.extension, wanted.extension);
}

bool MatchSelection(std::string_view relative_name, StringList& selection) {
  for (auto entry = selection.begin(); entry != selection.end(); ++entry) {
    if (!EntryMatches(relative_name, *entry)) continue;
    if (!HasWildcard(*entry)) selection.erase(entry);
    return true;
  }
  return false;
}

}  // namespace korvant
