#pragma once
// The packer's default parse: over each stretch of the input, the sequence of literals and
// matches whose codes are shortest in the adaptive code as it stands at the stretch's
// start (a shortest path over the positions), then written, which moves the code on.

#include "pack/encoder/match_finder.h"
#include "pack/encoder/symbol_writer.h"

namespace korvant {

// Parses and writes all of the finder's data; every position is searched (a long match may
// still be better cut short where a nearer one takes over).
void WriteOptimalParse(MatchFinder& finder, SymbolWriter& writer);

}  // namespace korvant
