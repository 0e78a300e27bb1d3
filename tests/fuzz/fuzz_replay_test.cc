// Every seed of a fuzz target and every input that ever made one fail runs through the
// target's body again, here under the test suite's compiler and sanitizers. A body ends the
// process on a broken promise, so each input is named on stderr before it runs.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/fuzz_targets.h"

namespace korvant::fuzz {

// Names a target in the test list by its name rather than its bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(KORVANT_SOURCE_DIR) / "tests" / "fuzz";

// The regular files of the folder, in name order; none when it does not exist.
std::vector<fs::path> InputsIn(const fs::path& dir) {
  std::vector<fs::path> inputs;
  if (!fs::is_directory(dir)) return inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().filename() != "README.md") inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzReplayTest : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplayTest, SeedsAndKeptInputsRunClean) {
  const FuzzTarget& target = GetParam();
  std::vector<fs::path> seeds = InputsIn(kFuzzDir / "corpus" / target.name);
  EXPECT_GE(seeds.size(), 2u) << "a target starts from a few meaningful seeds";
  std::vector<fs::path> inputs = seeds;
  for (const fs::path& kept : InputsIn(kFuzzDir / "kept" / target.name)) inputs.push_back(kept);
  for (const fs::path& input : inputs) {
    std::fprintf(stderr, "replaying %s\n", input.c_str());
    std::vector<uint8_t> bytes = ReadBytes(input);
    EXPECT_EQ(target.body(bytes.data(), bytes.size()), 0) << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(FuzzTargets().begin(), FuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

// A folder of seeds or kept inputs that names no target would never be replayed.
TEST(FuzzFoldersTest, EveryFolderBelongsToATarget) {
  std::set<std::string> targets;
  for (const FuzzTarget& target : FuzzTargets()) targets.insert(std::string(target.name));
  for (const char* kind : {"corpus", "kept"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kFuzzDir / kind)) {
      if (!entry.is_directory()) continue;
      EXPECT_TRUE(targets.contains(entry.path().filename().string())) << entry.path();
    }
  }
}

}  // namespace
}  // namespace korvant::fuzz
