#include "pack/commands/build_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/shell_command.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

using namespace std::chrono_literals;

PackageModel ThreeFiles() {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.stream = {PackedFile{"A.TXT", 0x20, 0, std::string(1 << 20, 'a'), std::nullopt},
                  PackedFile{"B.TXT", 0x20, 0, std::string(1 << 19, 'b'), std::nullopt},
                  PackedFile{"C.TXT", 0x20, 0, std::string(1 << 19, 'c'), std::nullopt}};
  return model;
}

// The line is drawn for the first file, then at most every tenth of a second, always for
// the last file, and blanked at the end.
TEST(BuildProgressTest, OneLineRedrawnAndCleared) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* terminal = ::open_memstream(&text, &size);
  std::chrono::steady_clock::time_point now{};
  {
    BuildProgress progress(ThreeFiles(), terminal, [&now] { return now += 60ms; });
    progress.FilePacked(1 << 20);
    progress.FilePacked(1 << 19);
    progress.FilePacked(1 << 19);
    progress.Finish();
  }
  std::fclose(terminal);
  std::string shown(text, size);
  std::free(text);
  std::string last = "packing: 100% 2.0 of 2.0 MB, 3 of 3 files";
  EXPECT_EQ(shown, "\rpacking: 50% 1.0 of 2.0 MB, 1 of 3 files\r" + last + "\r" + std::string(last.size(), ' ') + "\r");
}

TEST(BuildProgressTest, Summary) {
  EXPECT_EQ(FormatBuildSummary({3, 30, 7421532, 2804117, 2.44}),
            "3 volumes, 30 files: 7421532 bytes packed into 2804117 bytes (37.8%) in 2.4 s");
  EXPECT_EQ(FormatBuildSummary({1, 1, 1, 60, 0.01}), "1 volume, 1 file: 1 byte packed into 60 bytes (6000.0%) in 0.0 s");
  EXPECT_EQ(FormatBuildSummary({1, 0, 0, 60, 0}), "1 volume, 0 files: 0 bytes packed into 60 bytes (-) in 0.0 s");
}

// Only the volumes count as volumes: not the block catalogue, not a message catalogue made
// from the shipped one, not the extra files.
TEST(BuildProgressTest, SummaryCountsOnlyTheVolumes) {
  testing::TempDir temp;
  temp.Write("SETUP1.PAK", std::string(100, 'p'));
  temp.Write("SETUP1.CTX", std::string(10, 'c'));
  temp.Write("KORVANT.MSG", std::string(1000, 'm'));
  PackageModel model = ThreeFiles();
  model.message_language = "english";
  const BuildSummary summary = SummarizeBuild(
      model, {temp.path() / "SETUP1.PAK", temp.path() / "SETUP1.CTX", temp.path() / "KORVANT.MSG"}, 1.0);
  EXPECT_EQ(summary.volumes, 1);
  EXPECT_EQ(summary.package_bytes, 100);
}

// The progress is for a person at a terminal: not in a pipe or a log, not with --quiet.
TEST(BuildProgressTest, ShownOnATerminalOnly) {
  testing::TempDir temp;
  temp.Write("files/A.TXT", "alpha");
  temp.Write("files/B.TXT", "bravo");
  temp.Write("m.toml", "[[block]]\nfiles = 'files'\n");
  std::string build = std::string(KORVANT_PACK_BINARY) + " build " + testing::ShellQuote((temp.path() / "m.toml").string()) +
                      " --output " + testing::ShellQuote((temp.path() / "out").string());
  // `script` gives the command a terminal and copies what it shows.
  auto on_terminal = [](const std::string& command) {
    return testing::RunShellCommand("script -qfec " + testing::ShellQuote(command) + " /dev/null </dev/null");
  };

  testing::CommandResult piped = testing::RunShellCommand(build + " 2>" + testing::ShellQuote((temp.path() / "err").string()));
  EXPECT_EQ(piped.exit_code, 0);
  EXPECT_EQ(temp.Read("err"), "");
  EXPECT_NE(piped.output.find("\n1 volume, 2 files: 10 bytes packed into "), std::string::npos) << piped.output;

  testing::CommandResult shown = on_terminal(build);
  EXPECT_EQ(shown.exit_code, 0);
  EXPECT_NE(shown.output.find("\rpacking: 100% 0 of 0 kB, 2 of 2 files"), std::string::npos) << shown.output;

  testing::CommandResult quiet = on_terminal(build + " --quiet");
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.output, "");
}

}  // namespace
}  // namespace korvant
