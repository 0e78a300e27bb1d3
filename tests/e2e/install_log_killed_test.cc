// A run of the real installer killed halfway leaves an install log whose every line parses
// and whose last file record names what the file holds.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/install_log_records.h"
#include "support/installer_dist.h"
#include "support/shell_command.h"
#include "support/small_packages.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FileSha256;
using testing::InstallerDist;
using testing::ReadLogRecords;
using testing::ShellQuote;

// A block of many files, big enough that the run can be killed while it unpacks.
PackageModel ManyFiles(int count) {
  std::vector<PackedFile> files;
  uint32_t seed = 1;
  for (int i = 0; i < count; ++i) {
    std::string data(40000, '\0');
    for (char& c : data) {
      seed = seed * 1103515245 + 12345;
      c = static_cast<char>('a' + (seed >> 16) % 16);
    }
    files.push_back(PackedFile{"F" + std::to_string(i) + ".DAT", 0x20, 0, data, std::nullopt});
  }
  return testing::OneBlockPackage("C:\\MNOHO", std::move(files));
}

TEST(InstallLogE2eTest, ARunKilledHalfwayLeavesALogOfWhatItFinished) {
  InstallerDist dist;
  dist.Pack(ManyFiles(300));
  fs::path log = dist.temp.path() / "install.log";
  // Killed once a few files stand in the log, without a chance to close anything.
  std::string installer = "cd " + ShellQuote(dist.drive_c().string()) + " && exec " + ShellQuote(dist.program().string());
  for (const std::string& arg : dist.Arguments({"--unattended", "--log=" + log.string()})) installer += " " + ShellQuote(arg);
  auto run = testing::RunShellCommand("(" + installer + ") </dev/null 2>/dev/null & pid=$!; "
                        "for i in $(seq 2000); do "
                        "  [ \"$(grep -c '\"type\":\"file\"' " + ShellQuote(log.string()) + " 2>/dev/null)\" -ge 5 ] && break; "
                        "  sleep 0.01; done; kill -9 $pid; wait $pid; echo status=$?");
  ASSERT_NE(run.output.find("status=137"), std::string::npos) << run.output;
  std::vector<json> records = ReadLogRecords(log);
  ASSERT_FALSE(records.empty());
  EXPECT_NE(records.back()["type"], "end");
  const json* last_file = nullptr;
  for (const json& record : records) {
    if (record["type"] == "file") last_file = &record;
  }
  ASSERT_NE(last_file, nullptr);
  fs::path host = (*last_file)["host"].get<std::string>();
  EXPECT_EQ((*last_file)["size"], fs::file_size(host));
  EXPECT_EQ((*last_file)["sha256"], FileSha256(host));
}

}  // namespace
}  // namespace korvant
