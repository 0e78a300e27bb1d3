#pragma once
// In catalogue mode the installation run does not walk the package block after block: it
// goes from catalogue entry to catalogue entry, jumps to the block of each selected entry
// (asking for a later diskette only when the block lies on one) and reads nothing at all
// for the entries the user did not select.

#include <cstdint>

#include "package/block_header.h"
#include "package/package_reader.h"

namespace korvant {

struct CatalogueEntry;

enum class CatalogueBlock : uint8_t {
  kPositioned,   // the package stands at the entry's block header
  kNotSelected,  // BlockName and TargetDir are the entry's; nothing was read
  kUnreachable,  // the diskette was refused, or the entry points to no place in the package
                 // where a block header could stand (the user has been told)
};

// Locates the entry's block in the package of `reader`; for an entry not selected, `block`
// takes its BlockName and TargetDir. An entry whose volume lies before the open one, or whose
// position leaves no room for a block mark in its volume, does not match the package: it is
// reported like a wrong block mark, so that nothing is installed from a wrong place.
CatalogueBlock LocateCatalogueBlock(PackageReader& reader, BlockHeader& block, const CatalogueEntry& entry);

}  // namespace korvant
