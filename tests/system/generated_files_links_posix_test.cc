// Generated files and the POSIX host's symbolic links.

#include <gtest/gtest.h>

#include <filesystem>

#include "generated_files_fixture.h"

namespace korvant {
namespace {

using testing::GeneratedFilesTest;

// A link in the generated file's place is replaced; one in its folder's place that leads out
// of the drive keeps the file from being written there.
TEST_F(GeneratedFilesTest, LinksAreNeverWrittenThrough) {
  Write("outside/VICTIM.BAT", "victim");
  std::filesystem::create_symlink(temp.path() / "outside/VICTIM.BAT", temp.path() / "c/APP/START.BAT");
  std::filesystem::create_symlink(temp.path() / "outside", temp.path() / "c/APP/OUT");
  Template("START.BAT", "SET X=$1");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  EXPECT_FALSE(std::filesystem::is_symlink(temp.path() / "c/APP/START.BAT"));
  EXPECT_EQ(Read("c/APP/START.BAT"), "SET X=C:\\APP");
  Template("OUT\\VICTIM.BAT", "SET X=$1");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  Template("OUT\\NEW.BAT", "SET X=$1");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  EXPECT_EQ(Read("outside/VICTIM.BAT"), "victim");
  EXPECT_FALSE(Exists("outside/NEW.BAT"));
}

}  // namespace
}  // namespace korvant
