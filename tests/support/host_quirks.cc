/*
 * Drops the archive bit from DOS attributes under wine; absent attributes and other hosts pass
 * through unchanged.
 */
#include "support/host_quirks.h"

#include "dos/dos_services.h"

namespace korvant::testing {

std::optional<uint8_t> ComparableAttributes(std::optional<uint8_t> attributes) {
  if (attributes && RunningUnderWine()) *attributes &= static_cast<uint8_t>(~kAttrArchive);
  return attributes;
}

}  // namespace korvant::testing
