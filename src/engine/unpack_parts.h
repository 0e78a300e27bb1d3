#pragma once
// What the unpacking of one block works with: the package it reads, the block it installs,
// the run whose counters it advances, the package header's OverallTotal, and the DOS
// services, messages and prompts of its own steps.

#include "engine/run_state.h"
#include "package/block_header.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "system/system_change.h"

namespace korvant {

struct UnpackParts {
  PackageReader& reader;
  BlockHeader& block;  // the current block; its file selection loses the names it matched
  RunState& run;
  const PackageHeader& package;
  SystemChange change;
};

}  // namespace korvant
