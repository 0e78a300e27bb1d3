// A package cut short anywhere in its header or its blocks: the real program ends with the
// run-time error of a failed read, or goes on as far as the bytes it needs are there; it
// never crashes.

#include <random>
#include <regex>

#include <gtest/gtest.h>

#include "pack/writer/package_image.h"
#include "support/installer_dist.h"
#include "support/run_command.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::InstallerDist;
using testing::RunCommand;

std::string NoiseBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() % 7 == 0 ? random() : 'a' + random() % 4);
  return bytes;
}

// A header with every part (picture, packed help) and blocks with files, subdirectories
// and a patch.
PackageModel FullPackage() {
  PackageModel model;
  for (std::size_t i = 0; i < kBackgroundPictureSize / 2; ++i) model.background += "\xB1\x17";
  model.help.text = NoiseBytes(600, 1);
  model.auto_start = 0;
  BlockModel& base = model.blocks.emplace_back();
  base.title = "Program";
  base.name = "PROG";
  base.target_dir = "C:\\PROG";
  base.banner = "Program";
  base.stream = {PackedFile{"PROG.EXE", 0x20, 0, NoiseBytes(3000, 2), FilePatch{10, "patch"}},
                 EnterSubdir{"DATA"},
                 PackedFile{"DATA.DAT", 0x20, 0, NoiseBytes(2000, 3), std::nullopt},
                 LeaveSubdir{}};
  BlockModel& docs = model.blocks.emplace_back();
  docs.title = "Docs";
  docs.name = "DOCS";
  docs.target_dir = "{PROG}\\DOC";
  docs.condition = "PROG";
  docs.stream = {PackedFile{"README.TXT", 0x20, 0, NoiseBytes(1500, 4), std::nullopt}};
  return model;
}

struct Outcome {
  int64_t cut;
  testing::CommandResult result;
};

TEST(TruncatedPackageTest, RunTimeErrorOrAnOrderlyEndAtTwentyCuts) {
  PackageModel model = FullPackage();
  PackageImage image;
  std::string error;
  ASSERT_TRUE(BuildPackageImage(model, image, error)) << error;
  auto header_end = static_cast<int64_t>(image.block_offsets.at(0));
  auto size = static_cast<int64_t>(image.bytes.size());

  std::mt19937 random(20240607);
  std::vector<int64_t> cuts;
  for (int i = 0; i < 6; ++i) cuts.push_back(std::uniform_int_distribution<int64_t>(0, header_end - 1)(random));
  for (int i = 0; i < 14; ++i) cuts.push_back(std::uniform_int_distribution<int64_t>(header_end, size - 1)(random));

  // The last bytes of the header are reserved: they are stepped over, not read.
  const int64_t header_read_end = header_end - 19;
  const std::regex runtime_error("Runtime error ([0-9]+): ");
  // Where the cut falls inside a packed part of the header, the unpacking asks for the next
  // diskette; giving up there leaves the header short.
  const std::string give_up = R"(
      expect Vložte disketu číslo 2
      key Enter
      expect Vložte správnou disketu číslo 2
      key Esc
    )";
  std::string answer_everything = "expect F3 Instalace\nkey F3\n";
  for (int i = 0; i < 12; ++i) answer_everything += "key Enter\n";
  int prompts = 0;
  for (int64_t cut : cuts) {
    // A short read gives 100; after the diskette was refused the package is closed: 103.
    std::string code = "100";
    InstallerDist dist;
    dist.Pack(model);
    dist.Write("SETUP1.PAK", image.bytes.substr(0, static_cast<std::size_t>(cut)));
    // Within the header the program ends before the desktop is usable; within the blocks
    // the run reads on until the bytes end, every question answered with Enter.
    auto run = RunCommand(dist.ScriptedCommand(cut < header_read_end ? R"(
      expect F3 Instalace
      key F3
      expect F3 Instalace
      key Alt-X
    )" : answer_everything));
    if (cut < header_read_end && run.output.find("Vložte disketu číslo 2") != std::string::npos) {
      ++prompts;
      run = RunCommand(dist.ScriptedCommand(give_up));
      code = "103";
    }
    std::smatch match;
    bool reported = std::regex_search(run.output, match, runtime_error);
    if (cut < header_read_end) {
      ASSERT_TRUE(reported) << "cut at " << cut << "\n" << run.output;
      EXPECT_EQ(match[1], code) << "cut at " << cut;
      EXPECT_EQ(run.exit_code, std::stoi(code)) << "cut at " << cut;
    } else {
      // An orderly end (0), the answers running out at a question (1), or a short read.
      EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1 || (reported && match[1] == "100"))
          << "cut at " << cut << "\n" << run.output;
    }
  }
  EXPECT_GT(prompts, 0) << "no cut fell into the picture or the help text";
}

}  // namespace
}  // namespace korvant
