/*
 * Tests for WriteDirectoryList, which writes one CRLF-ended line per block in the block log into
 * the list file named by the block. An installed block's line is its directory, and a block that
 * is not installed gives an empty line. The fixture records three blocks and creates the host
 * folder for C:\APP. The tests cover overwriting a read-only file, replacing a link that stands in
 * the file's place, and refusals reported in a message box that message 99 can silence.
 */
#include "system/directory_list.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "system_fixture.h"

namespace korvant {
namespace {

class DirectoryListTest : public ::testing::Test, public testing::SystemFixture {
 protected:
  DirectoryListTest() {
    BlockLog& log = *installer.run.block_log;
    // The recording order sets the line order, so the expected file reads C:\APP, then an empty
    // line for DOCS, which is not installed, then D:\X.
    RecordBlock(log, "BASE", "C:\\APP", true);
    RecordBlock(log, "DOCS", "C:\\APP\\DOC", false);
    RecordBlock(log, "EXTRA", "D:\\X", true);
    installer.block.dir_list_file = "C:\\APP\\DIRS.LST";
    // Only C:\APP gets a host folder, so C:\GONE used later has nowhere to be created.
    std::filesystem::create_directories(temp.path() / "c/APP");
  }
};

TEST_F(DirectoryListTest, OneLinePerBlockEmptyWhenNotInstalled) {
  WriteDirectoryList(installer.change(), installer.block.dir_list_file.str(), installer.startup.dir_list_file_refused, installer.block_log());
  // No box is expected because the write succeeded.
  EXPECT_EQ(Read("c/APP/DIRS.LST"), "C:\\APP\r\n\r\nD:\\X\r\n");
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(DirectoryListTest, ReadOnlyFileOverwrittenAndKeptReadOnly) {
  // The lowercase host name is found under the DOS name DIRS.LST, and its longer old contents must
  // not survive past the new list.
  Write("c/APP/dirs.lst", "old contents that are longer\r\n");
  ASSERT_TRUE(installer.dos.SetAttributes("C:\\APP\\DIRS.LST", kAttrReadOnly));
  WriteDirectoryList(installer.change(), installer.block.dir_list_file.str(), installer.startup.dir_list_file_refused, installer.block_log());
  EXPECT_EQ(Read("c/APP/dirs.lst"), "C:\\APP\r\n\r\nD:\\X\r\n");
  // value_or(0) makes a failed attribute read count as not read-only.
  EXPECT_EQ(installer.dos.GetAttributes("C:\\APP\\DIRS.LST").value_or(0) & kAttrReadOnly, kAttrReadOnly);
}

// A link in the list file's place (here to a read-only file) is replaced by the list; the
// file it pointed to keeps its contents and its mode.
TEST_F(DirectoryListTest, LinkInTheListFilesPlaceIsReplaced) {
  Write("outside/VICTIM.TXT", "victim");
  std::filesystem::path victim = temp.path() / "outside/VICTIM.TXT";
  ASSERT_EQ(chmod(victim.c_str(), 0444), 0);
  std::filesystem::create_symlink(victim, temp.path() / "c/APP/DIRS.LST");
  WriteDirectoryList(installer.change(), installer.block.dir_list_file.str(), installer.startup.dir_list_file_refused, installer.block_log());
  EXPECT_FALSE(std::filesystem::is_symlink(temp.path() / "c/APP/DIRS.LST"));
  EXPECT_EQ(Read("c/APP/DIRS.LST"), "C:\\APP\r\n\r\nD:\\X\r\n");
  EXPECT_EQ(Read("outside/VICTIM.TXT"), "victim");
  struct stat st {};
  ASSERT_EQ(stat(victim.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(DirectoryListTest, FileThatCannotBeCreated) {
  // C:\GONE has no host folder, so opening the list file fails and one box appears, with OK and
  // Help buttons.
  installer.block.dir_list_file = "C:\\GONE\\DIRS.LST";
  WriteDirectoryList(installer.change(), installer.block.dir_list_file.str(), installer.startup.dir_list_file_refused, installer.block_log());
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(Shown(0), "POZOR !!! / Nelze otevřít soubor C:\\GONE\\DIRS.LST");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK | mbHelp);

  // A directory of that name is not overwritten; message 99 switched off says nothing.
  SwitchOff(99);
  // Pointing the list file at an existing directory must leave that directory intact, and because
  // message 99 is off, the box count stays at 1.
  installer.block.dir_list_file = "C:\\APP";
  WriteDirectoryList(installer.change(), installer.block.dir_list_file.str(), installer.startup.dir_list_file_refused, installer.block_log());
  EXPECT_EQ(prompts.boxes.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "c/APP"));
}

}  // namespace
}  // namespace korvant
