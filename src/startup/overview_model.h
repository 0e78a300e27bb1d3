#pragma once
// What the installation overview shows and edits: the block catalogue as the platform sees
// it, with the messages for its texts.

#include <cstdint>

#include "startup/block_catalogue.h"
#include "startup/messages.h"

namespace korvant {

struct OverviewModel {
  BlockCatalogue& catalogue;  // rows assigned
  uint8_t platform_kind = 0;  // PlatformKind: which entries are shown
  const Messages& messages;
};

}  // namespace korvant
