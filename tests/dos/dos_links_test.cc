// Symbolic links and special files met in a drive: writers never follow a link, a folder
// link that leads out of the drive is refused, and a FIFO or device counts as missing.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/dos_services.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

class DosLinksTest : public ::testing::Test {
 protected:
  DosLinksTest() : dos_(MakeDrives()) {
    temp_.Write("outside/VICTIM.TXT", "victim");
    fs::create_directories(temp_.path() / "c/INNER");
  }

  DriveMap MakeDrives() {
    DriveMap drives;
    drives.Map('C', temp_.path() / "c");
    fs::create_directories(temp_.path() / "c");
    return drives;
  }

  void Link(const fs::path& target, const std::string& relative) {
    fs::create_symlink(target, temp_.path() / relative);
  }

  bool WriteAll(std::string_view dos_path, std::string_view content, bool clearing = false) {
    DosFile file = clearing ? dos_.CreateClearingReadOnly(dos_path) : dos_.Create(dos_path);
    return file.is_open() && file.Write(content.data(), static_cast<int32_t>(content.size())) ==
                                 static_cast<int32_t>(content.size()) &&
           file.SetDateTime(0x21000000) && file.Close();
  }

  // The file outside the drive is as it was: content, mode and time stamp.
  void ExpectVictimUntouched() {
    EXPECT_EQ(temp_.Read("outside/VICTIM.TXT"), "victim");
    struct stat st {};
    ASSERT_EQ(::stat((temp_.path() / "outside/VICTIM.TXT").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_GT(st.st_mtime, 400000000);  // not set back to 1996 through a link
  }

  testing::TempDir temp_;
  DosServices dos_;
};

// A link standing where a file is written is replaced by the file; its target stays as it was.
TEST_F(DosLinksTest, LinkInAFilesPlaceIsReplacedNeverFollowed) {
  for (bool clearing : {false, true}) {
    SCOPED_TRACE(clearing ? "clearing read-only" : "plain create");
    fs::remove(temp_.path() / "c/PKG.TXT");
    Link(temp_.path() / "outside/VICTIM.TXT", "c/PKG.TXT");
    ASSERT_TRUE(WriteAll("C:\\PKG.TXT", "package", clearing)) << dos_.LastError();
    EXPECT_FALSE(fs::is_symlink(temp_.path() / "c/PKG.TXT"));
    EXPECT_EQ(temp_.Read("c/PKG.TXT"), "package");
    ExpectVictimUntouched();
  }
  // A dangling link is replaced too, without creating its target.
  Link(temp_.path() / "outside/NEW.TXT", "c/DANGLING.TXT");
  ASSERT_TRUE(WriteAll("C:\\DANGLING.TXT", "package"));
  EXPECT_FALSE(fs::exists(temp_.path() / "outside/NEW.TXT"));
  // A link to a folder is replaced as well; the folder keeps its files.
  Link(temp_.path() / "outside", "c/FOLDER.TXT");
  ASSERT_TRUE(WriteAll("C:\\FOLDER.TXT", "package"));
  EXPECT_EQ(temp_.Read("c/FOLDER.TXT"), "package");
  ExpectVictimUntouched();
}

TEST_F(DosLinksTest, NothingIsChangedThroughALink) {
  Link(temp_.path() / "outside/VICTIM.TXT", "c/LINK.TXT");
  EXPECT_FALSE(dos_.SetAttributes("C:\\LINK.TXT", kAttrReadOnly));
  EXPECT_EQ(dos_.LastError(), kDosAccessDenied);
  EXPECT_FALSE(dos_.Open("C:\\LINK.TXT", OpenMode::kReadWrite).is_open());
  EXPECT_EQ(dos_.LastError(), kDosAccessDenied);
  EXPECT_FALSE(dos_.CreateNew("C:\\LINK.TXT").is_open());
  EXPECT_EQ(dos_.LastError(), kDosFileExists);
  ExpectVictimUntouched();
  // Reading through a link is no change, and deleting removes the link alone.
  DosFile read = dos_.Open("C:\\LINK.TXT", OpenMode::kReadOnly);
  EXPECT_TRUE(read.is_open());
  read.Close();
  EXPECT_TRUE(dos_.Delete("C:\\LINK.TXT")) << dos_.LastError();
  EXPECT_FALSE(fs::is_symlink(temp_.path() / "c/LINK.TXT"));
  ExpectVictimUntouched();
}

// A folder link that leads out of the drive is a path that does not exist; one that stays
// inside the drive works as the folder it points to.
TEST_F(DosLinksTest, FolderLinksLeavingTheDriveAreRefused) {
  Link(temp_.path() / "outside", "c/OUT");
  Link("../c/INNER", "c/IN");  // relative, inside the drive
  Link(temp_.path() / "c/INNER/DEEPER", "c/INNER/AGAIN");
  fs::create_directories(temp_.path() / "c/INNER/DEEPER");
  Link(temp_.path() / "outside", "c/INNER/DEEPER/ESCAPE");

  EXPECT_FALSE(WriteAll("C:\\OUT\\VICTIM.TXT", "package"));
  EXPECT_EQ(dos_.LastError(), kDosPathNotFound);
  EXPECT_FALSE(WriteAll("C:\\OUT\\NEW.TXT", "package"));
  EXPECT_FALSE(WriteAll("c:\\in\\again\\escape\\NEW.TXT", "package"));
  EXPECT_FALSE(dos_.MakeDir("C:\\OUT\\SUB"));
  EXPECT_FALSE(dos_.ChangeDir("C:\\OUT"));
  EXPECT_EQ(dos_.LastError(), kDosPathNotFound);
  EXPECT_FALSE(dos_.Delete("C:\\OUT\\VICTIM.TXT"));
  EXPECT_FALSE(dos_.Rename("C:\\OUT\\VICTIM.TXT", "C:\\STOLEN.TXT"));
  EXPECT_FALSE(dos_.Open("C:\\OUT\\VICTIM.TXT", OpenMode::kReadOnly).is_open());
  FindState search;
  FoundFile found;
  EXPECT_FALSE(dos_.FindFirst("C:\\OUT\\*.*", 0, search, found));
  ExpectVictimUntouched();
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_.path() / "outside"), fs::directory_iterator()), 1);

  EXPECT_TRUE(WriteAll("C:\\IN\\A.TXT", "a")) << dos_.LastError();
  EXPECT_TRUE(WriteAll("C:\\IN\\AGAIN\\B.TXT", "b")) << dos_.LastError();
  EXPECT_TRUE(dos_.ChangeDir("C:\\IN\\AGAIN")) << dos_.LastError();
  EXPECT_EQ(temp_.Read("c/INNER/A.TXT"), "a");
  EXPECT_EQ(temp_.Read("c/INNER/DEEPER/B.TXT"), "b");
}

// The drive's own folder may be reached through a link: only where the path leads counts.
TEST(DosLinksRootTest, DriveRootReachedThroughALink) {
  testing::TempDir temp;
  fs::create_directories(temp.path() / "real");
  fs::create_symlink(temp.path() / "real", temp.path() / "drive");
  DriveMap drives;
  drives.Map('C', temp.path() / "drive");
  DosServices dos(std::move(drives));
  ASSERT_TRUE(dos.MakeDir("C:\\SUB")) << dos.LastError();
  DosFile file = dos.Create("C:\\SUB\\X.TXT");
  EXPECT_TRUE(file.is_open()) << dos.LastError();
}

TEST_F(DosLinksTest, CreateNewTakesOnlyAFreeName) {
  DosFile first = dos_.CreateNew("C:\\WORK.$$0");
  ASSERT_TRUE(first.is_open()) << dos_.LastError();
  first.Write("mine", 4);
  first.Close();
  EXPECT_FALSE(dos_.CreateNew("c:\\work.$$0").is_open());
  EXPECT_EQ(dos_.LastError(), kDosFileExists);
  EXPECT_EQ(temp_.Read("c/WORK.$$0"), "mine");
  EXPECT_FALSE(dos_.CreateNew("C:\\NODIR\\WORK.$$0").is_open());
  EXPECT_EQ(dos_.LastError(), kDosPathNotFound);
}

// A FIFO would block the open until someone writes to it; a device is no file either.
TEST_F(DosLinksTest, FifoAndDeviceCountAsMissing) {
  ASSERT_EQ(::mkfifo((temp_.path() / "c/PIPE.PAK").c_str(), 0600), 0);
  Link("/dev/zero", "c/ZERO.PAK");
  for (const char* name : {"C:\\PIPE.PAK", "C:\\ZERO.PAK"}) {
    for (OpenMode mode : {OpenMode::kReadOnly, OpenMode::kReadWrite}) {
      EXPECT_FALSE(dos_.Open(name, mode).is_open()) << name;
      EXPECT_TRUE(dos_.LastError() == kDosFileNotFound || dos_.LastError() == kDosAccessDenied)
          << name << " " << dos_.LastError();
    }
  }
  EXPECT_FALSE(dos_.Open("C:\\PIPE.PAK", OpenMode::kReadOnly).is_open());
  EXPECT_EQ(dos_.LastError(), kDosFileNotFound);
}

}  // namespace
}  // namespace korvant
