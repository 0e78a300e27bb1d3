// korvant-pack extract and the POSIX host's own kinds of entries: links planted in the
// output, a FIFO in a volume's place.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "pack/commands/pack_extract.h"
#include "pack/written_package.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using testing::CommandRun;
using testing::Contains;
using testing::ReadHostFile;
using testing::RunExtract;
using testing::RunVerify;
using testing::TempDir;
using testing::WriteTestPackage;

// Links planted in the output directory: one in a file's place is replaced by the file, one
// in a subdirectory's place that leads out of the output directory takes none of its files,
// and nothing outside changes.
TEST(PackExtractTest, LinksInTheOutputAreNeverFollowed) {
  TempDir temp;
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Block";
  block.name = "B";
  block.stream = {PackedFile{"OK.TXT", 0x21, 0x21000000, "ok", std::nullopt}, EnterSubdir{"SUB"},
                  PackedFile{"X.TXT", 0x20, 0, "x", std::nullopt}, LeaveSubdir{}};
  fs::create_directories(temp.path() / "pkg");
  testing::WrittenPackage package = WriteTestPackage(model, temp.path() / "pkg");
  temp.Write("outside/VICTIM.TXT", "victim");
  fs::create_directories(temp.path() / "out/B");
  fs::create_symlink(temp.path() / "outside/VICTIM.TXT", temp.path() / "out/B/OK.TXT");
  fs::create_symlink(temp.path() / "outside", temp.path() / "out/B/SUB");
  struct stat before {};
  ASSERT_EQ(::stat((temp.path() / "outside/VICTIM.TXT").c_str(), &before), 0);

  CommandRun run = RunExtract(package.volumes[0], temp.path() / "out");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "Nelze otevřít soubor C:\\B\\SUB\\X.TXT"));
  EXPECT_FALSE(fs::is_symlink(temp.path() / "out/B/OK.TXT"));
  EXPECT_EQ(ReadHostFile(temp.path() / "out/B/OK.TXT"), "ok");
  // Nothing outside changed: the one file there, its bytes, time and mode as they were.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path() / "outside"), fs::directory_iterator()), 1);
  EXPECT_EQ(ReadHostFile(temp.path() / "outside/VICTIM.TXT"), "victim");
  struct stat after {};
  ASSERT_EQ(::stat((temp.path() / "outside/VICTIM.TXT").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_EQ(after.st_mode, before.st_mode);
}

// A FIFO where a volume should be is a missing volume for every command, never a wait.
TEST(PackExtractTest, FifoVolumeIsMissing) {
  TempDir temp;
  testing::WrittenPackage package = WriteTestPackage(testing::MixedPackage(), temp.path());
  ASSERT_GT(package.volumes.size(), 1u);
  for (const fs::path& volume : {package.volumes[0], package.volumes[1]}) {
    SCOPED_TRACE(volume.filename().string());
    fs::rename(volume, temp.path() / "saved");
    ASSERT_EQ(::mkfifo(volume.c_str(), 0600), 0);
    EXPECT_NE(testing::RunList(package.volumes[0]).exit_code, 0);
    EXPECT_NE(RunVerify(package.volumes[0]).exit_code, 0);
    EXPECT_NE(RunExtract(package.volumes[0], temp.path() / "out").exit_code, 0);
    fs::remove(volume);
    fs::rename(temp.path() / "saved", volume);
  }
}

}  // namespace
}  // namespace korvant
