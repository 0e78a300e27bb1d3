/*
 * Builds package models that installation tests share: the demo product, read from its manifest in
 * the source tree and adapted to the host, and a one-block package made from given files.
 */
#include "support/small_packages.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "pack/manifest/manifest.h"
#include "support/host_quirks.h"

namespace korvant::testing {

PackageModel DemoPackage() {
  PackageModel model;
  std::vector<std::string> problems;
  EXPECT_TRUE(ReadManifest(std::filesystem::path(KORVANT_SOURCE_DIR) / "examples/demo/demo.toml", model, problems))
      << (problems.empty() ? "" : problems.front());
  AdaptDemoToHost(model);
  return model;
}

PackageModel OneBlockPackage(const std::string& target_dir, std::vector<PackedFile> files) {
  PackageModel model;
  model.write_catalogue = false;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = target_dir;
  for (PackedFile& file : files) block.stream.push_back(std::move(file));
  return model;
}

}  // namespace korvant::testing
