#include <malloc.h>

#include "support/allocated_bytes.h"

namespace korvant::testing {

// The C library's heap walked block by block: slow, but the tests ask twice.
std::size_t AllocatedBytes() {
  std::size_t used = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += entry._size;
  }
  return used;
}

}  // namespace korvant::testing
