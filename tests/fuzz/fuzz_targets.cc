/*
 * Gathers every fuzz target into one table of folder name and body. The replay test walks this
 * table for its cases and checks that each corpus or kept folder names one of its entries, so a
 * body left out of the table is never replayed and its folders fail that check.
 */
#include "fuzz/fuzz_targets.h"

#include <array>

namespace korvant::fuzz {

std::span<const FuzzTarget> FuzzTargets() {
  // A function-local static constexpr array lives for the whole program, so the returned span
  // never dangles; the element type and the count of seventeen are deduced from the initializers.
  static constexpr std::array kTargets = {
      FuzzTarget{"lzhuf_decoder", FuzzLzhufDecoder},
      FuzzTarget{"key_parser", FuzzKeyParser},
      FuzzTarget{"screen_script", FuzzScreenScript},
      FuzzTarget{"condition", FuzzCondition},
      FuzzTarget{"config_scan", FuzzConfigScan},
      FuzzTarget{"config_rewrite", FuzzConfigRewrite},
      FuzzTarget{"message_catalog", FuzzMessageCatalog},
      FuzzTarget{"scenario", FuzzScenario},
      FuzzTarget{"block_catalogue", FuzzBlockCatalogue},
      FuzzTarget{"file_template", FuzzFileTemplate},
      FuzzTarget{"pack_manifest", FuzzPackManifest},
      FuzzTarget{"checksum_file", FuzzChecksumFile},
      FuzzTarget{"minisign", FuzzMinisign},
      FuzzTarget{"package_header", FuzzPackageHeader},
      FuzzTarget{"block_header", FuzzBlockHeader},
      FuzzTarget{"command_stream", FuzzCommandStream},
      FuzzTarget{"installation", FuzzInstallation},
  };
  return kTargets;
}

}  // namespace korvant::fuzz
