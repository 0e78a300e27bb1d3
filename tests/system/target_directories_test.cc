/*
 * Tests for target directory handling: EnsureDirectory creating or confirming an install
 * directory, DeleteListedFiles, RemoveTempDirectory and EnterFinalDirectory. The fixture maps
 * drive letters C: and D: onto the subdirectories "c" and "d" of a temporary directory, so each
 * DOS path checked here has a host file under the temp directory. FakePrompts records every box
 * with its title, text and button flags, and Answer sets the button the next box returns. The
 * expectations fix both the returned kDir* code and the exact text of any box shown.
 */
#include "system/target_directories.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "support/installer_pieces.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Drives C: and D: in a temporary directory, prompts that record the boxes.
class TargetDirectoriesTest : public ::testing::Test {
 protected:
  // The drive map is built from temp, which only works because temp is declared before installer;
  // the prompts pointer is set afterwards, so boxes shown during construction would not be
  // recorded.
  TargetDirectoriesTest() : installer(Drives(temp)) { installer.prompts = &prompts; }

  static DriveMap Drives(const testing::TempDir& temp) {
    DriveMap drives;
    fs::create_directories(temp.path() / "c");
    fs::create_directories(temp.path() / "d");
    drives.Map('C', temp.path() / "c");
    drives.Map('D', temp.path() / "d");
    return drives;
  }
  bool IsDir(const std::string& relative) { return fs::is_directory(temp.path() / relative); }
  bool Exists(const std::string& relative) { return fs::exists(temp.path() / relative); }
  // Titles and texts are stored as CP852 bytes; converting them lets the expectations be written
  // as Czech UTF-8 literals.
  std::string Box(std::size_t i) {
    return Cp852ToUtf8(prompts.boxes.at(i).title) + " / " + Cp852ToUtf8(prompts.boxes.at(i).text);
  }
  // Marking the catalog loaded and adding an empty entry for a message number silences that
  // message; the last test uses it to suppress box 105.
  void SwitchOff(uint8_t number) {
    installer.messages.catalog.loaded = true;
    installer.messages.catalog.entries.push_back({number, ""});
  }

  testing::TempDir temp;
  testing::InstallerPieces installer;
  testing::FakePrompts prompts;
};

// Missing parent directories are created in the same call, with or without a trailing backslash,
// and no box appears because nothing existed beforehand.
TEST_F(TargetDirectoriesTest, NewNestedDirectoriesAreMadeWithoutAQuestion) {
  EXPECT_EQ(EnsureDirectory(installer.change(), "C:\\NEW\\SUB\\", false, true), kDirGoOn);
  EXPECT_TRUE(IsDir("c/NEW/SUB"));
  fs::create_directories(temp.path() / "c/OLD");
  EXPECT_EQ(EnsureDirectory(installer.change(), "C:\\OLD\\SUB", false, true), kDirGoOn);
  EXPECT_TRUE(IsDir("c/OLD/SUB"));
  EXPECT_TRUE(prompts.boxes.empty());
}

// The host directory is lower case while the DOS path is upper case, so an existing name is
// matched regardless of case; the third argument set to true skips the confirmation.
TEST_F(TargetDirectoriesTest, AnExistingDirectoryIsConfirmedUnlessQuiet) {
  fs::create_directories(temp.path() / "c/old");
  EXPECT_EQ(EnsureDirectory(installer.change(), "C:\\OLD", true, true), kDirGoOn);
  EXPECT_TRUE(prompts.boxes.empty());

  struct Case {
    bool offer_retry;
    uint16_t answer;
    uint8_t result;
    uint16_t flags;
  };
  // The fourth argument adds the Retry button and the "<Znova>" line; Retry maps to
  // kDirEnterAgain, Cancel to kDirEnd and OK to kDirGoOn.
  for (Case c : {Case{true, cmRetry, kDirEnterAgain, mbRetry | mbCancel | mbOK},
                 Case{true, cmCancel, kDirEnd, mbRetry | mbCancel | mbOK},
                 Case{true, cmOK, kDirGoOn, mbRetry | mbCancel | mbOK},
                 Case{false, cmCancel, kDirEnd, mbCancel | mbOK},
                 Case{false, cmOK, kDirGoOn, mbCancel | mbOK}}) {
    // Clearing the record keeps this case's box at index 0.
    prompts.boxes.clear();
    prompts.Answer(c.answer);
    EXPECT_EQ(EnsureDirectory(installer.change(), "C:\\OLD\\", false, c.offer_retry), c.result);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].flags, c.flags);
    // The trailing backslash of "C:\OLD\" is gone in the shown path.
    EXPECT_EQ(Box(0), std::string("Pozor / \x03" "Adresář \r\x03" "C:\\OLD\r\x03" "existuje\r\r"
                                  "    <OK> Stávající soubory budou přepsány\r") +
                          (c.offer_retry ? " <Znova> Znova zadat adresář\r" : "") + "   <ESC> Konec instalace");
  }
}

// "C:\" is trimmed to "C:" and a drive root counts as existing, so the confirmation box is shown
// rather than any creation.
TEST_F(TargetDirectoriesTest, ADriveRootIsTrimmedAndTakenAsExisting) {
  prompts.Answer(cmOK);
  EXPECT_EQ(EnsureDirectory(installer.change(), "C:\\", false, true), kDirGoOn);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_NE(Box(0).find("\x03" "C:\r"), std::string::npos) << Box(0);
}

// A plain file where a directory prefix should go is reported even in quiet mode; the box offers
// only Retry and Cancel and names the failing prefix "C:\OLD", not the full path.
TEST_F(TargetDirectoriesTest, AFileInTheWay) {
  temp.Write("c/OLD", "a file");
  prompts.Answer(cmRetry);
  EXPECT_EQ(EnsureDirectory(installer.change(), "C:\\OLD\\SUB", true, true), kDirEnterAgain);
  prompts.Answer(cmCancel);
  EXPECT_EQ(EnsureDirectory(installer.change(), "C:\\OLD\\SUB", true, true), kDirEnd);
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(Box(0), "CHYBA / NELZE založit adresář - existuje soubor\r\x03" "C:\\OLD");
  EXPECT_EQ(prompts.boxes[0].flags, mbRetry | mbCancel);
}

TEST_F(TargetDirectoriesTest, APathThatCannotBeMade) {
  // Without a backslash as third byte the first prefix is the whole path.
  prompts.Answer(cmCancel);
  // The relative path must not create "AB" on drive C:; the unmapped drive Q: fails too, and Retry
  // still returns kDirEnterAgain although the fourth argument is false.
  EXPECT_EQ(EnsureDirectory(installer.change(), "AB\\C", true, true), kDirEnd);
  EXPECT_FALSE(Exists("c/AB"));
  prompts.Answer(cmRetry);
  EXPECT_EQ(EnsureDirectory(installer.change(), "Q:\\APP", true, false), kDirEnterAgain);
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(Box(0), "CHYBA / \x03" "Chybná cesta\r\x03" "AB\\C");
  EXPECT_EQ(Box(1), "CHYBA / \x03" "Chybná cesta\r\x03" "Q:\\APP");
  // An empty path returns kDirGoOn.
  EXPECT_EQ(EnsureDirectory(installer.change(), "", false, true), kDirGoOn);
}

// Names are resolved in the target directory and match case-insensitively ("old.txt" removes
// OLD.TXT), with wildcards allowed; missing names are ignored and a name that leaves the target
// with "..\" is not deleted. Read-only files go, hidden ones stay.
TEST_F(TargetDirectoriesTest, DeleteListedFilesTakesReadOnlyButNotHiddenFiles) {
  fs::create_directories(temp.path() / "c/APP");
  for (const char* name : {"A.BAK", "B.BAK", "C.BAK", "KEEP.TXT", "OLD.TXT"}) temp.Write(std::string("c/APP/") + name, "x");
  ASSERT_TRUE(installer.dos.SetAttributes("C:\\APP\\B.BAK", kAttrReadOnly));
  // Where the host cannot keep the hidden attribute, C.BAK is an ordinary file and is expected to
  // be deleted.
  bool hidden = installer.dos.SetAttributes("C:\\APP\\C.BAK", kAttrHidden) &&
                installer.dos.GetAttributes("C:\\APP\\C.BAK") == kAttrHidden;
  temp.Write("c/OUTSIDE.BAK", "x");
  installer.block.target_dir = "C:\\APP";
  installer.block.delete_files = StringList{"*.BAK", "old.txt", "MISSING.TXT", "..\\OUTSIDE.BAK"};
  DeleteListedFiles(installer.dos, installer.block);
  EXPECT_FALSE(Exists("c/APP/A.BAK"));
  EXPECT_FALSE(Exists("c/APP/B.BAK"));
  EXPECT_EQ(Exists("c/APP/C.BAK"), hidden);
  EXPECT_FALSE(Exists("c/APP/OLD.TXT"));
  EXPECT_TRUE(Exists("c/APP/KEEP.TXT"));
  EXPECT_TRUE(Exists("c/OUTSIDE.BAK"));
  // The list is cleared once processed.
  EXPECT_FALSE(installer.block.delete_files.has_value());
}

// A listed name that is a link (here to a read-only file outside) removes the link alone.
TEST_F(TargetDirectoriesTest, DeleteListedLinksRemovesTheLinkOnly) {
  // The 0444 mode on the link target checks that deletion neither follows the link nor clears the
  // target's read-only state.
  fs::create_directories(temp.path() / "c/APP");
  temp.Write("outside/VICTIM.BAK", "victim");
  ASSERT_EQ(chmod((temp.path() / "outside/VICTIM.BAK").c_str(), 0444), 0);
  fs::create_symlink(temp.path() / "outside/VICTIM.BAK", temp.path() / "c/APP/A.BAK");
  fs::create_symlink(temp.path() / "outside/VICTIM.BAK", temp.path() / "c/APP/ONE.TXT");
  installer.block.target_dir = "C:\\APP";
  installer.block.delete_files = StringList{"*.BAK", "ONE.TXT"};
  DeleteListedFiles(installer.dos, installer.block);
  EXPECT_FALSE(fs::is_symlink(temp.path() / "c/APP/A.BAK"));
  EXPECT_FALSE(fs::is_symlink(temp.path() / "c/APP/ONE.TXT"));
  EXPECT_EQ(temp.Read("outside/VICTIM.BAK"), "victim");
  EXPECT_EQ(fs::status(temp.path() / "outside/VICTIM.BAK").permissions() & fs::perms::owner_write, fs::perms::none);
}

// A listed name that is a directory cannot be opened as a file; the FatalError with
// kRtAccessDenied must escape DeleteListedFiles, and ADD_FAILURE catches the case where it returns
// normally.
TEST_F(TargetDirectoriesTest, AFileThatCannotBeOpenedEndsTheProgram) {
  fs::create_directories(temp.path() / "c/APP/SUBDIR");
  installer.block.target_dir = "C:\\APP";
  installer.block.delete_files = StringList{"SUBDIR"};
  try {
    DeleteListedFiles(installer.dos, installer.block);
    ADD_FAILURE() << "no run-time error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), kRtAccessDenied);
  }
}

// Files in the temporary directory are deleted and the directory removed; when a subdirectory
// remains, its files are kept and the directory stays.
TEST_F(TargetDirectoriesTest, TemporaryDirectoryIsClearedAndRemovedButNeverADriveRoot) {
  temp.Write("c/TEMP/A.TMP", "x");
  temp.Write("c/TEMP/B.TMP", "x");
  RemoveTempDirectory(installer.dos, "C:\\TEMP");
  EXPECT_FALSE(Exists("c/TEMP"));

  temp.Write("c/KEEP/SUB/X", "x");
  temp.Write("c/KEEP/A.TMP", "x");
  RemoveTempDirectory(installer.dos, "C:\\KEEP");
  EXPECT_FALSE(Exists("c/KEEP/A.TMP"));
  EXPECT_TRUE(Exists("c/KEEP/SUB/X"));

  temp.Write("c/ROOT.TXT", "x");
  temp.Write("d/ROOT.TXT", "x");
  // Every spelling of a root, lower case, with or without backslash, or a bare backslash, leaves
  // the root's files alone.
  for (const char* root : {"c:", "C:\\", "d:", "D:\\", "\\"}) RemoveTempDirectory(installer.dos, root);
  EXPECT_TRUE(Exists("c/ROOT.TXT"));
  EXPECT_TRUE(Exists("d/ROOT.TXT"));
}

// The host directory is "App" but the current directory reads back as the given "D:\APP", while
// CurrentHostDir reports the real host name.
TEST_F(TargetDirectoriesTest, FinalDirectoryOnAnotherDriveBecomesCurrent) {
  fs::create_directories(temp.path() / "d/App");
  installer.run.final_dir = "D:\\APP";
  EXPECT_TRUE(EnterFinalDirectory(installer.change(), installer.run.final_dir.str()));
  EXPECT_EQ(installer.dos.CurrentDrive(), 'D');
  EXPECT_EQ(installer.dos.CurrentDir(), "D:\\APP");
  EXPECT_EQ(installer.dos.CurrentHostDir(), temp.path() / "d/App");
  EXPECT_TRUE(prompts.boxes.empty());
}

// A missing directory and an unmapped drive both fail with a warning box that has only OK, and the
// current drive stays C:.
TEST_F(TargetDirectoriesTest, FinalDirectoryThatCannotBeEntered) {
  for (const char* dir : {"C:\\NONE", "Q:\\APP"}) {
    installer.run.final_dir = dir;
    EXPECT_FALSE(EnterFinalDirectory(installer.change(), installer.run.final_dir.str()));
  }
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(Box(0), "Upozornění / \x03Nemohl být nastaven implicitní adresář\r\x03" "C:\\NONE");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK);
  EXPECT_EQ(installer.dos.CurrentDrive(), 'C');

  // With message 105 silenced, the call still fails but adds no box.
  SwitchOff(105);
  EXPECT_FALSE(EnterFinalDirectory(installer.change(), installer.run.final_dir.str()));
  EXPECT_EQ(prompts.boxes.size(), 2u);
}

}  // namespace
}  // namespace korvant
