// The install log of real installations, and the uninstall from it: the demo's log lists
// every file of its tree with the right hash; the uninstall leaves the target as before the installation except what the
// user changed, and refuses a log that is damaged or reaches outside its drives.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "dos/host_files.h"
#include "support/install_log_records.h"
#include "support/installer_dist.h"
#include "support/run_command.h"
#include "support/small_packages.h"
#include "support/tree_snapshot.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FileSha256;
using testing::InstallerDist;
using testing::ReadLogRecords;
using testing::RunCommand;

// The installer run from drive C: with no terminal.
testing::CommandResult Korvant(const InstallerDist& dist, const std::vector<std::string>& args) {
  return RunCommand(dist.Command(args));
}

// The demo is installed unattended with a log, then drive C: is walked. Every directory needs a
// directory record, and every regular file needs a file record whose sha256 and size match the
// file on disk and whose replaced flag is false.
TEST(InstallLogE2eTest, TheDemoLogListsEveryFileOfTheTreeWithItsHash) {
  InstallerDist dist;
  dist.Pack(testing::DemoPackage());
  fs::path log = dist.temp.path() / "install.log";
  auto run = Korvant(dist, {"--unattended", "--log=" + Utf8Of(log)});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::vector<json> records = ReadLogRecords(log);
  // Two records at least, so that front and back can be two different records, the start and the
  // end.
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records.front()["type"], "start");
  EXPECT_EQ(records.back()["type"], "end");
  EXPECT_EQ(records.back()["status"], "installed");
  EXPECT_EQ(records.back()["exit_code"], 0);

  // Later records overwrite earlier ones for the same host path, so a file written more than once
  // is checked against its last record.
  std::map<std::string, json> files;  // host path -> its last record
  std::set<std::string> directories;
  std::set<std::string> types;
  for (const json& record : records) {
    // Every record type seen is collected and compared below with an exact set, so one type too
    // many fails just as one missing does.
    types.insert(record["type"].get<std::string>());
    if (record["type"] == "file") files[record["host"].get<std::string>()] = record;
    if (record["type"] == "directory") directories.insert(record["host"].get<std::string>());
  }
  // The demo makes directories, writes package, additional, generated and list files, asks
  // and tells, and runs its program.
  EXPECT_EQ(types, (std::set<std::string>{"start", "directory", "file", "block", "message", "program", "end"}));
  std::size_t tree_files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dist.drive_c())) {
    if (entry.is_directory()) {
      EXPECT_TRUE(directories.count(Utf8Of(entry.path()))) << entry.path();
      continue;
    }
    ++tree_files;
    auto found = files.find(Utf8Of(entry.path()));
    ASSERT_NE(found, files.end()) << entry.path() << " has no record";
    EXPECT_EQ(found->second["sha256"], FileSha256(entry.path())) << entry.path();
    EXPECT_EQ(found->second["size"], entry.file_size()) << entry.path();
    EXPECT_EQ(found->second["replaced"], false) << entry.path();
  }
  // Every tree file has already been found among the keys, so equal counts mean the log holds no
  // file record for a path outside the tree.
  EXPECT_EQ(files.size(), tree_files);
}

// A one-block package that raises FILES in C:\CONFIG.SYS and writes two files.
PackageModel ConfigPackage() {
  PackageModel model = testing::OneBlockPackage("C:\\PROG\\SUB", {PackedFile{"A.TXT", 0x20, 0, "first file", std::nullopt},
                                                                   PackedFile{"B.TXT", 0x21, 0, "second file", std::nullopt}});
  // The fixture then looks for "FILES = 40" in CONFIG.SYS, which held FILES=10 before the
  // installation.
  model.blocks[0].files_value = 40;
  return model;
}

class UninstallTest : public ::testing::Test {
 protected:
  // The order matters: CONFIG.SYS and the user's own file are seeded, and `before` is snapshotted
  // ahead of the installation, so each test measures the uninstall against the tree as it was
  // before anything was installed.
  UninstallTest() {
    dist.Pack(ConfigPackage());
    dist.temp.Write("c/CONFIG.SYS", "DEVICE=HIMEM.SYS\r\nFILES=10\r\n");
    dist.temp.Write("c/KEEP/MINE.TXT", "the user's own");
    before = testing::SnapshotTree(dist.drive_c());
    auto run = Korvant(dist, {"--unattended", "--log=" + Utf8Of(log)});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(dist.temp.Read("c/CONFIG.SYS").find("FILES = 40"), std::string::npos) << run.output;
  }
  testing::CommandResult Uninstall(const std::vector<std::string>& extra = {}) {
    // The uninstall runs the binary directly with the log path, and extra flags such as --dry-run
    // follow it.
    testing::Command command{{KORVANT_BINARY, "--uninstall=" + Utf8Of(log)}};
    command.args.insert(command.args.end(), extra.begin(), extra.end());
    return RunCommand(command);
  }

  InstallerDist dist;
  // `log` is built from `dist`, so `dist` must stay declared above it.
  fs::path log = dist.temp.path() / "install.log";
  testing::TreeSnapshot before;
};

// The dry run must print what it would do and leave the installed tree unchanged, and only then
// does the real uninstall run.
TEST_F(UninstallTest, UninstallAfterInstallLeavesTheTargetAsBefore) {
  testing::TreeSnapshot installed = testing::SnapshotTree(dist.drive_c());
  auto dry = Uninstall({"--dry-run"});
  EXPECT_EQ(dry.exit_code, 0) << dry.output;
  EXPECT_NE(dry.output.find("would delete C:\\PROG\\SUB\\B.TXT"), std::string::npos) << dry.output;
  EXPECT_NE(dry.output.find("would remove C:\\PROG\n"), std::string::npos) << dry.output;
  EXPECT_EQ(testing::TreeDifferences(installed, testing::SnapshotTree(dist.drive_c())), "");

  auto run = Uninstall();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The order is exact: CONFIG.SYS goes back from its backup first, then the files in the reverse
  // of their packed order (B before A), then the directories deepest first.
  EXPECT_EQ(run.output,
            "restored C:\\CONFIG.SYS from " + Utf8Of(dist.drive_c() / "CONFIG.$$1") + "\n"
            "deleted C:\\PROG\\SUB\\B.TXT\n"
            "deleted C:\\PROG\\SUB\\A.TXT\n"
            "removed C:\\PROG\\SUB\n"
            "removed C:\\PROG\n");
  // Compared with the tree from before the installation, the backup, A.TXT, B.TXT and the new
  // directories must all be gone, and KEEP\MINE.TXT must be untouched.
  EXPECT_EQ(testing::TreeDifferences(before, testing::SnapshotTree(dist.drive_c())), "");
}

// The user edits A.TXT and CONFIG.SYS after the installation, and exit code 1 reports an uninstall
// that undid only part of it.
TEST_F(UninstallTest, WhatTheUserChangedStaysAndIsReported) {
  dist.temp.Write("c/PROG/SUB/A.TXT", "edited by the user");
  dist.temp.Write("c/CONFIG.SYS", "DEVICE=HIMEM.SYS\r\nFILES=40\r\nBUFFERS=20\r\n");
  auto run = Uninstall();
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("deleted C:\\PROG\\SUB\\B.TXT"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("kept C:\\PROG\\SUB\\A.TXT: changed since the installation"), std::string::npos);
  EXPECT_NE(run.output.find("kept C:\\CONFIG.SYS: changed since the installation"), std::string::npos);
  // SUB stays because the kept A.TXT is still in it.
  EXPECT_NE(run.output.find("kept C:\\PROG\\SUB: not empty"), std::string::npos);
  EXPECT_EQ(dist.temp.Read("c/PROG/SUB/A.TXT"), "edited by the user");
  EXPECT_EQ(dist.temp.Read("c/CONFIG.SYS"), "DEVICE=HIMEM.SYS\r\nFILES=40\r\nBUFFERS=20\r\n");
  EXPECT_TRUE(fs::exists(dist.drive_c() / "CONFIG.$$1"));  // the backup is not lost either
  EXPECT_FALSE(fs::exists(dist.drive_c() / "PROG/SUB/B.TXT"));
}

// Each damaged log replaces the good one. The uninstall must exit 65, say nothing was undone, and
// leave the installed tree unchanged, so the whole log is checked before any change is made.
TEST_F(UninstallTest, ADamagedLogOrOneReachingOutsideItsDrivesIsRefusedWhole) {
  std::string good;
  {
    std::ifstream in(log);
    good.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  testing::TreeSnapshot installed = testing::SnapshotTree(dist.drive_c());
  fs::path outside = dist.temp.path() / "outside.txt";
  const std::string a_txt = Utf8Of(dist.drive_c() / "PROG" / "SUB" / "A.TXT");
  struct Case {
    const char* what;
    std::string log;
  };
  // The log with one host path put in place of another, both as JSON strings.
  auto replaced = [&](const std::string& from, const std::string& to) {
    // Each path is turned into its JSON string form, quotes and escapes included, so the search
    // matches it as the log writes it. Only its first occurrence is replaced.
    std::string text = good, from_json = json(from).dump();
    text.replace(text.find(from_json), from_json.size(), json(to).dump());
    return text;
  };
  const Case cases[] = {
      {"a line that is no JSON", good + "{\"type\":\"file\",\n"},
      {"a line cut short", good.substr(0, good.size() / 2)},
      {"a path outside the drives", replaced(a_txt, Utf8Of(outside))},
      {"a path that climbs out", replaced(a_txt, Utf8Of(dist.drive_c() / ".." / "outside.txt"))},
      {"a change before the start", good.substr(good.find('\n') + 1)},
      {"an unknown record", good + "{\"type\":\"surprise\"}\n"},
      {"an empty log", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    { std::ofstream(log, std::ios::trunc) << c.log; }
    auto run = Uninstall();
    EXPECT_EQ(run.exit_code, 65) << run.output;
    EXPECT_NE(run.output.find("nothing was undone"), std::string::npos) << run.output;
    EXPECT_EQ(testing::TreeDifferences(installed, testing::SnapshotTree(dist.drive_c())), "");
  }
}

}  // namespace
}  // namespace korvant
