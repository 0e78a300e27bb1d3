#pragma once
// Whether a block applies: its platform flags, its relation to the block before it and its
// condition expression over earlier blocks.
//
//   expression = [ "NOT" ] name [ ( "AND" | "OR" ) expression ]
//
// NOT binds to the name after it; AND and OR bind equally and group to the right; a word
// after a name that is neither AND nor OR ends the expression. A name is true when an entry
// of that name among the searched entries has a Value above 0.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "package/named_entry.h"

namespace korvant {

// BlockState: what became of a block; the next block reads it as the state of the block
// before.
enum class BlockState : uint8_t {
  kInstall,
  kSkip,
  kStopped,  // the user stopped the installation
  kNoSpace,  // the target drive has no room for the block
};

// Whether a block applies, as its flags and condition decide before the user is asked.
enum class ConditionResult : uint8_t { kApplies, kDoesNotApply };

// Evaluates the expression (cut to 255 bytes, letter case ignored) over the first `limit`
// entries of the list; the right side of AND and OR is looked at only when it can change
// the result.
bool EvalCondition(std::string_view expression, EntryList list, std::size_t limit);

// `previous_state` is the state of the block before; `flags` and `flags2` are the block's
// BlockFlags and BlockFlags2; `platform_kind` is PlatformKind.
ConditionResult BlockApplies(BlockState previous_state, uint8_t flags, uint8_t flags2,
                     std::string_view condition, EntryList list, std::size_t limit,
                     uint8_t platform_kind);

// Whether the installation overview offers the block: not a continuation block, and meant
// for the platform it runs on.
bool BlockVisible(uint8_t flags, uint8_t flags2, uint8_t platform_kind);

// The continuation test: BlockFlags 0x10 and 0x20 together mark a block that is always
// installed with its predecessor and carries no prompt of its own.
bool IsAlwaysWithPredecessor(uint8_t flags);

}  // namespace korvant
