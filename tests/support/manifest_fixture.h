#pragma once
// A test of the package manifest: writes manifests into a temporary directory and reads
// back the problems that the reader finds in them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/manifest/manifest.h"
#include "support/temp_dir.h"

namespace korvant::testing {

class ManifestFixture : public ::testing::Test {
 protected:
  void WriteFile(const std::string& name, const std::string& text) { dir_.Write(name, text); }

  // The problems of a manifest with this text, joined by new lines.
  std::string Problems(const std::string& text) {
    WriteFile("m.toml", text);
    PackageModel model;
    std::vector<std::string> problems;
    bool ok = ReadManifest(dir_.path() / "m.toml", model, problems);
    std::string joined;
    for (const std::string& p : problems) joined += p.substr(p.find("m.toml")) + "\n";
    EXPECT_EQ(ok, problems.empty());
    return joined;
  }

  TempDir dir_;
};

}  // namespace korvant::testing
