#pragma once
// verify's look at the block catalogue: the installer trusts it to list every block of the
// package, in package order, with the volume and position where the block begins and the
// block's name, condition and flags. Titles and directories are the overview's to show and
// may differ on purpose (the catalogue holds longer titles, shorter directories).

#include <cstdint>
#include <string>
#include <vector>

#include "pack/commands/package_walk.h"

namespace korvant {

// A block as the walk read its header (texts in code page 852, as the installer holds them).
struct CheckedBlock {
  PackagePlace place;  // where its block mark is
  std::string title, name, directory, condition;
  uint8_t flags = 0, flags2 = 0;
};

struct CatalogueFinding {
  bool damage = false;  // false: a warning
  std::string text;     // "SETUP1.CTX offset 57, entry 2 (DOKUM): ..."
};

// Compares the catalogue file's bytes (its name `file_name` for the messages) with the
// blocks of a package that was read to its end, at `end`.
std::vector<CatalogueFinding> CheckCatalogue(const std::string& bytes, const std::string& file_name,
                                             const std::vector<CheckedBlock>& blocks, const PackagePlace& end);

}  // namespace korvant
