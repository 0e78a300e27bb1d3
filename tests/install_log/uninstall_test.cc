// The uninstall's rules on changes read from a log: a path written twice counts as the last
// write left it and as new when it was new to the first; nothing is reached through a link
// put in a folder's place; a dry run counts a folder empty when everything in it would go.
// And the scenario recorded from the same events.

#include <unistd.h>

#include <gtest/gtest.h>

#include "install_log/scenario_recorder.h"
#include "install_log/uninstall.h"
#include "integrity/sha256.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The changes lie on a drive whose directory is the test's temporary one.
LoggedChange FileChange(const fs::path& path, const std::string& bytes, bool replaced) {
  LoggedChange change;
  change.kind = LoggedChange::kFile;
  change.host = path;
  change.drive = path.parent_path().parent_path();
  change.shown = path.filename().string();
  change.replaced = replaced;
  change.size = static_cast<int64_t>(bytes.size());
  change.sha256 = HexText(Sha256Of({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
  return change;
}

LoggedChange DirectoryChange(const fs::path& path) {
  LoggedChange change;
  change.kind = LoggedChange::kDirectory;
  change.host = path;
  change.drive = path.parent_path();
  change.shown = path.filename().string();
  return change;
}

TEST(UninstallRulesTest, AFileWrittenTwiceGoesWhenTheFirstWriteMadeIt) {
  testing::TempDir temp;
  fs::path file = temp.Write("d/A.TXT", "second");
  // Made by the first block, rewritten by the second (which found it there).
  UninstallResult result = Uninstall({FileChange(file, "first", false), FileChange(file, "second", true)}, false);
  EXPECT_EQ(result.lines, std::vector<std::string>{"deleted A.TXT"});
  EXPECT_TRUE(result.everything_undone);
  EXPECT_FALSE(fs::exists(file));

  // Replaced by the first write: its old content is gone for good, so it stays.
  fs::path old = temp.Write("d/B.TXT", "second");
  result = Uninstall({FileChange(old, "first", true), FileChange(old, "second", false)}, false);
  EXPECT_EQ(result.lines.size(), 1u);
  EXPECT_EQ(result.lines[0].rfind("cannot undo B.TXT", 0), 0u);
  EXPECT_FALSE(result.everything_undone);
  EXPECT_TRUE(fs::exists(old));
}

TEST(UninstallRulesTest, NothingIsReachedThroughALinkPutInAFoldersPlace) {
  testing::TempDir temp;
  fs::path elsewhere = temp.Write("elsewhere/A.TXT", "bytes");
  fs::create_directory_symlink(temp.path() / "elsewhere", temp.path() / "d");
  UninstallResult result = Uninstall({FileChange(temp.path() / "d/A.TXT", "bytes", false)}, false);
  EXPECT_EQ(result.lines, std::vector<std::string>{"kept A.TXT: its folder has moved"});
  EXPECT_TRUE(fs::exists(elsewhere));
  // A drive mapped through a link is the user's own choice, and works.
  fs::create_directory_symlink(temp.path() / "elsewhere", temp.path() / "drive");
  LoggedChange through_link = FileChange(temp.path() / "drive/A.TXT", "bytes", false);
  through_link.drive = temp.path() / "drive";
  EXPECT_EQ(Uninstall({through_link}, false).lines, std::vector<std::string>{"deleted A.TXT"});
  EXPECT_FALSE(fs::exists(elsewhere));
}

TEST(UninstallRulesTest, ADryRunSaysWhatWouldGoAndTouchesNothing) {
  testing::TempDir temp;
  fs::path dir = temp.path() / "d";
  fs::path file = temp.Write("d/A.TXT", "bytes");
  std::vector<LoggedChange> changes{DirectoryChange(dir), FileChange(file, "bytes", false)};
  UninstallResult dry = Uninstall(changes, true);
  EXPECT_EQ(dry.lines, (std::vector<std::string>{"would delete A.TXT", "would remove d"}));
  EXPECT_TRUE(fs::exists(file));
  // A file of the user's in the folder keeps it, in the dry run as in the real one.
  temp.Write("d/MINE.TXT", "mine");
  EXPECT_EQ(Uninstall(changes, true).lines, (std::vector<std::string>{"would delete A.TXT", "kept d: not empty"}));
  EXPECT_EQ(Uninstall(changes, false).lines, (std::vector<std::string>{"deleted A.TXT", "kept d: not empty"}));
}

TEST(ScenarioRecorderTest, ASectionPerInstalledBlockWithItsFilesBelowItsDirectory) {
  ScenarioRecorder recorder;
  recorder.FileWritten("C:\\APP\\PROG.EXE", WrittenFile::kPackage);
  recorder.FileWritten("C:\\APP\\DATA\\A.DAT", WrittenFile::kPackage);
  recorder.FileWritten("C:\\APP\\README.TXT", WrittenFile::kAdditional);  // comes with the block anyway
  recorder.BlockDone({"BASE", "C:\\APP", true, ""});
  recorder.FileWritten("C:\\DOC\\X.TXT", WrittenFile::kPackage);
  recorder.BlockDone({"DOCS", "C:\\DOC", false, "not-selected"});
  recorder.FileWritten("C:\\APP\\START.BAT", WrittenFile::kGenerated);
  recorder.BlockDone({"SETUP", "C:\\APP", true, ""});
  EXPECT_EQ(recorder.Text(),
            "[BASE]\r\n#D C:\\APP\r\nPROG.EXE\r\nDATA\\A.DAT\r\n"
            // A block without files of its own still needs a list, or the replay skips it.
            "[SETUP]\r\n#D C:\\APP\r\n*.*\r\n");
}

}  // namespace
}  // namespace korvant
