#pragma once
// How many bytes the program's allocator has handed out and not yet taken back, for tests
// that bound what a reader keeps in memory. One file per host behind it.

#include <cstddef>

namespace korvant::testing {

std::size_t AllocatedBytes();

}  // namespace korvant::testing
