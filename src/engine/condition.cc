#include "engine/condition.h"

#include <optional>
#include <string>

#include "text/strings.h"

namespace korvant {
namespace {

constexpr uint8_t kNoSkipButton = 0x10;     // BlockFlags
constexpr uint8_t kContinuation = 0x20;     // BlockFlags
constexpr uint8_t kOnlyUnderWindows = 0x04;  // BlockFlags2: PlatformKind must not be 0
constexpr uint8_t kOnlyPlainDos = 0x08;      // BlockFlags2: PlatformKind must be 0

bool WrongPlatform(uint8_t flags2, uint8_t platform_kind) {
  return ((flags2 & kOnlyUnderWindows) && platform_kind == 0) ||
         ((flags2 & kOnlyPlainDos) && platform_kind != 0);
}

bool OperandTrue(const std::string& name, EntryList list, std::size_t limit) {
  std::optional<std::size_t> found = FindEntry(name, list, limit);
  return found && list[*found].value > 0;
}

}  // namespace

bool EvalCondition(std::string_view expression, EntryList list, std::size_t limit) {
  std::string rest = UpperCase(Trim(CutTo(expression, 255)));
  // Right grouping makes "a AND rest" = a ? rest : false and "a OR rest" = a ? true : rest,
  // so the terms can be taken from left to right until one decides.
  while (true) {
    std::string word;
    NextWord(rest, word);
    const bool negated = word == "NOT";
    if (negated) NextWord(rest, word);
    bool value = OperandTrue(word, list, limit);
    if (negated) value = !value;
    std::string connective;
    NextWord(rest, connective);
    if (connective == "AND") {
      if (!value) return false;
    } else if (connective == "OR") {
      if (value) return true;
    } else {
      return value;
    }
  }
}

ConditionResult BlockApplies(BlockState previous_state, uint8_t flags, uint8_t flags2,
                             std::string_view condition, EntryList list, std::size_t limit,
                             uint8_t platform_kind) {
  // A continuation block shares the fate of a skipped predecessor unless it is independent.
  if (previous_state == BlockState::kSkip && (flags & kContinuation) && !(flags & kNoSkipButton)) {
    return ConditionResult::kDoesNotApply;
  }
  if (WrongPlatform(flags2, platform_kind)) return ConditionResult::kDoesNotApply;
  if (!condition.empty() && !EvalCondition(condition, list, limit)) return ConditionResult::kDoesNotApply;
  return ConditionResult::kApplies;
}

bool BlockVisible(uint8_t flags, uint8_t flags2, uint8_t platform_kind) {
  return !(flags & kContinuation) && !WrongPlatform(flags2, platform_kind);
}

bool IsAlwaysWithPredecessor(uint8_t flags) {
  return (flags & (kNoSkipButton | kContinuation)) == (kNoSkipButton | kContinuation);
}

}  // namespace korvant
