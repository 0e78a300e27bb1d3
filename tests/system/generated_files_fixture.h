#pragma once
// Generated files written into C:\APP, the target directory of a block called "Program",
// with two blocks in the log: BASE installed in C:\APP and Docs not installed.

#include <gtest/gtest.h>

#include <string>

#include "system/generated_files.h"
#include "system_fixture.h"

namespace korvant::testing {

inline BlockLog TwoBlocks() {
  BlockLog log;
  RecordBlock(log, "BASE", "C:\\APP", true);
  RecordBlock(log, "Docs", "D:\\B", false);
  return log;
}

class GeneratedFilesTest : public ::testing::Test, public testing::SystemFixture {
 protected:
  GeneratedFilesTest() {
    *installer.run.block_log = TwoBlocks();
    installer.block.target_dir = "C:\\APP";
    installer.block.block_title = "Program";
    std::filesystem::create_directories(temp.path() / "c/APP");
  }
  void Template(const char* name, std::string data) {
    installer.block.output_file_name = name;
    installer.block.output_file_data = std::move(data);
  }
};

}  // namespace korvant::testing
