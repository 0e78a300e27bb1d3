#pragma once
// The checks that decide from files already in a block's target directory whether the block
// may be installed: files an upgrade needs, and files whose presence forbids installing.

#include "package/block_header.h"
#include "system/system_change.h"

namespace korvant {


// Looks for the block's upgrade files of one kind: with `block_conditions` false the
// installation conditions (items without a leading "|"), with true the block conditions
// (items with "|", the bars removed). False as soon as one is missing, after
// kUpgradeConditionsUnmet unless that is switched off. Names that would lead out of the
// target directory are skipped.
bool CheckUpgradeConditions(const SystemChange& change, const BlockHeader& block, bool block_conditions);

// False, after kUpgradeWouldDamagePrograms, when one of the block's conflict files exists.
bool CheckConflictFiles(const SystemChange& change, const BlockHeader& block);

}  // namespace korvant
