// Apart from the list of targets, so that a fuzz program links its own body only.

#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

namespace korvant::fuzz {

void FuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace korvant::fuzz
