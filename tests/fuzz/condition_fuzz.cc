// Condition expressions: any expression over any block log gives an answer (no crash, no
// endless loop), the same answer in either letter case, and a block's applying is 0 or 1.
//
// The first line is the expression; every further line is a log entry, its first byte
// saying the entry's value ('+' installed, '-' not, anything else 0) and the rest its name.
// The first two bytes of the expression line also serve as the block's flags.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/condition.h"
#include "fuzz/fuzz_targets.h"

namespace korvant::fuzz {

int FuzzCondition(const uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t end = text.find('\n');
  std::string_view expression = text.substr(0, end);
  BlockLog log;
  while (end != std::string_view::npos) {
    text.remove_prefix(end + 1);
    end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.empty()) continue;
    int64_t value = line[0] == '+' ? 1 : line[0] == '-' ? -1 : 0;
    log.emplace_back(line.substr(1), value);
  }
  for (std::size_t limit : {std::size_t{0}, log.size() / 2, log.size()}) {
    bool result = EvalCondition(expression, log, limit);
    std::string lower(expression);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    FuzzCheck(EvalCondition(lower, log, limit) == result, "letter case does not change a condition");
    uint8_t flags = expression.size() > 0 ? static_cast<uint8_t>(expression[0]) : 0;
    uint8_t flags2 = expression.size() > 1 ? static_cast<uint8_t>(expression[1]) : 0;
    for (uint8_t platform : {0, 1, 2, 3}) {
      BlockState previous = (limit & 1) != 0 ? BlockState::kSkip : BlockState::kInstall;
      ConditionResult applies = BlockApplies(previous, flags, flags2, expression, log, limit, platform);
      FuzzCheck(applies == ConditionResult::kApplies || applies == ConditionResult::kDoesNotApply,
                "a block applies or not");
    }
  }
  return 0;
}

}  // namespace korvant::fuzz
