// The real installer (KORVANT_JOBS) and korvant-pack extract (--jobs) with 1, 2 and 8 jobs:
// the demo, a block like the benchmark corpus and a block over three volumes come out as
// the same trees, with the same time stamps and attributes, and the programs say the same.

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "dos/host_files.h"
#include "support/installer_dist.h"
#include "support/many_files.h"
#include "support/run_command.h"
#include "support/small_packages.h"
#include "support/temp_dir.h"
#include "support/tree_snapshot.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::PackageFiles;
using testing::RunCommand;

// What one run of the installer or of extract leaves behind: its exit code and collected output,
// and a snapshot of the tree it wrote, so the runs with different job counts can be compared field
// by field.
struct Run {
  testing::CommandResult result;
  testing::TreeSnapshot tree;
};

// The package installed with no screen, every question answered as korvant(1) says.
Run Install(const PackageFiles& package, int jobs) {
  // Taken two seconds before the run and handed to SnapshotTree together with the tree, so each
  // snapshot is measured against a moment of its own run.
  const fs::file_time_type started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  testing::InstallerDist dist;
  testing::PutFiles(package, dist.dist());
  Run run;
  testing::Command command = dist.Command({"--unattended"});
  // The job count reaches the installer only through the environment, and this assignment replaces
  // any variables the command already listed.
  command.environment = {"KORVANT_JOBS=" + std::to_string(jobs)};
  // With standard output not collected, the output compared between job counts is only what the
  // command collects apart from it.
  command.collect_standard_output = false;
  run.result = RunCommand(command);
  run.tree = testing::SnapshotTree(dist.drive_c(), started);
  return run;
}

Run Extract(const PackageFiles& package, int jobs) {
  const fs::file_time_type started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  testing::TempDir temp;
  fs::create_directories(temp.path() / "package");
  testing::PutFiles(package, temp.path() / "package");
  fs::path output = temp.path() / "out";
  Run run;
  // SETUP1.PAK in the temporary package folder is unpacked into a fresh "out" folder beside it.
  run.result = RunCommand({{KORVANT_PACK_BINARY, "extract", "--jobs", std::to_string(jobs),
                           Utf8Of(temp.path() / "package" / "SETUP1.PAK"), Utf8Of(output)}});
  // The output names its folder, which differs from run to run.
  std::string& text = run.result.output;
  // The search starts again from the beginning after each replacement, so every occurrence goes;
  // for example "<temp>/out/PROG" becomes "OUT/PROG", and runs in different folders then print the
  // same text.
  for (std::size_t at; (at = text.find(Utf8Of(output))) != std::string::npos;) text.replace(at, Utf8Of(output).size(), "OUT");
  run.tree = testing::SnapshotTree(output, started);
  return run;
}

// The one-job run is the reference. It must succeed and leave more than three entries, so an empty
// tree cannot pass. Each run with 2 and 8 jobs must then match its exit code, its output and its
// tree, and an empty difference text means no difference.
void ExpectTheSameWithAnyJobs(const PackageFiles& package, Run (*unpack)(const PackageFiles&, int)) {
  Run one = unpack(package, 1);
  EXPECT_EQ(one.result.exit_code, 0) << one.result.output;
  EXPECT_GT(one.tree.size(), 3u);
  for (int jobs : {2, 8}) {
    SCOPED_TRACE(std::to_string(jobs) + " jobs");
    Run run = unpack(package, jobs);
    EXPECT_EQ(run.result.exit_code, one.result.exit_code);
    EXPECT_EQ(run.result.output, one.result.output);
    EXPECT_EQ(testing::TreeDifferences(one.tree, run.tree), "");
  }
}

TEST(ParallelInstallTest, TheInstallerMakesTheSameTreesWithAnyJobs) {
  for (const PackageModel& model :
       {testing::DemoPackage(), testing::CorpusLikePackage(), testing::ThreeVolumeFiles()}) {
    // Each failure is labelled with the name of the model's first block.
    SCOPED_TRACE(model.blocks.front().name);
    ExpectTheSameWithAnyJobs(testing::PackFiles(model), Install);
  }
}

TEST(ParallelInstallTest, ExtractMakesTheSameTreesWithAnyJobs) {
  for (const PackageModel& model :
       {testing::DemoPackage(), testing::CorpusLikePackage(), testing::ThreeVolumeFiles()}) {
    SCOPED_TRACE(model.blocks.front().name);
    ExpectTheSameWithAnyJobs(testing::PackFiles(model), Extract);
  }
}

// Three refused counts: 0 through KORVANT_JOBS, 65 through --jobs, and 0 through extract's -j.
// Each must end with exit status 2 and the range message for 1 to 64.
TEST(ParallelInstallTest, AJobCountOutOfRangeIsWrongUsage) {
  testing::InstallerDist dist;
  dist.Pack(testing::ProgramPackage());
  testing::Command zero_jobs = dist.Command({"--unattended"});
  zero_jobs.environment = {"KORVANT_JOBS=0"};
  for (const testing::Command& command :
       {zero_jobs, dist.Command({"--unattended", "--jobs=65"}),
        testing::Command{{KORVANT_PACK_BINARY, "extract", "-j", "0", Utf8Of(dist.dist() / "SETUP1.PAK"),
                          Utf8Of(dist.temp.path() / "out")}}}) {
    // For the KORVANT_JOBS case the last argument is "--unattended", so that label stands for the
    // environment case.
    SCOPED_TRACE(command.args.back());
    testing::CommandResult run = RunCommand(command);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_NE(run.output.find("must be a whole number from 1 to 64"), std::string::npos) << run.output;
  }
  // None of the refused runs may have started installing into drive C.
  EXPECT_FALSE(fs::exists(dist.drive_c() / "PROG"));
}

}  // namespace
}  // namespace korvant
