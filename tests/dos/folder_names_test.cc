// The name index of a folder stays right however the folder changes behind the installer's
// back; the folder read on each search must give the same answers.

#include "dos/folder_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "dos/dos_services.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Every test of this fixture runs once per mode, so the indexed lookup and the folder read on each
// search must give the same answers; the constructor makes the folder before any test body runs.
class FolderNamesTest : public ::testing::TestWithParam<FolderNames::Mode> {
 public:
  FolderNamesTest() : names_(GetParam()) { fs::create_directories(Folder()); }

  fs::path Folder() const { return temp_.path() / "dir"; }
  void Touch(const std::string& name) { std::ofstream(Folder() / name) << "x"; }

  // The folder's host entry is looked up afresh on each call, so the id passed is whatever id the
  // folder has at that moment, even after it was replaced under the same path.
  std::optional<std::string> Find(const std::string& upper_name) {
    HostEntry folder;
    EXPECT_TRUE(LookAtHostPath(Folder(), folder));
    return names_.Find(Folder(), folder.id, upper_name);
  }

  testing::TempDir temp_;
  FolderNames names_;
};

// The one names_ object lives through all cases, so each case also checks that an index kept from
// the previous case does not answer for the fresh folder.
TEST_P(FolderNamesTest, FollowsChangesBehindItsBack) {
  struct Case {
    const char* what;
    std::function<void(FolderNamesTest&)> change;
    const char* upper_name;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"a file made", [](auto& t) { t.Touch("Other.Txt"); }, "OTHER.TXT", "Other.Txt"},
      {"a file removed", [](auto& t) { fs::remove(t.Folder() / "readme.txt"); }, "README.TXT", std::nullopt},
      {"a file renamed, old name",
       [](auto& t) { fs::rename(t.Folder() / "readme.txt", t.Folder() / "Notes.md"); }, "README.TXT",
       std::nullopt},
      {"a file renamed, new name",
       [](auto& t) { fs::rename(t.Folder() / "readme.txt", t.Folder() / "Notes.md"); }, "NOTES.MD", "Notes.md"},
      {"a file moved in from elsewhere",
       [](auto& t) {
         // The file is written outside the folder and then renamed into it, so it appears by a
         // move rather than by being created there.
         std::ofstream(t.temp_.path() / "Moved.Bin") << "y";
         fs::rename(t.temp_.path() / "Moved.Bin", t.Folder() / "Moved.Bin");
       },
       "MOVED.BIN", "Moved.Bin"},
      {"the folder replaced by another",
       [](auto& t) {
         // The old folder is moved aside and a new one made at the same path; answers for the old
         // folder must not be given for the new one.
         fs::rename(t.Folder(), t.temp_.path() / "old");
         fs::create_directories(t.Folder());
         t.Touch("Fresh.Txt");
       },
       "FRESH.TXT", "Fresh.Txt"},
      {"the folder removed and made again",
       [](auto& t) {
         fs::remove_all(t.Folder());
         fs::create_directories(t.Folder());
       },
       "README.TXT", std::nullopt},
      {"one of two spellings removed",
       [](auto& t) {
         // Both spellings exist and are looked up once before the lower-case one goes, so after
         // the removal the upper-case spelling must still be found.
         t.Touch("README.TXT");
         ASSERT_TRUE(t.Find("README.TXT"));
         fs::remove(t.Folder() / "readme.txt");
       },
       "README.TXT", "README.TXT"},
      {"a name that is no DOS name", [](auto& t) { t.Touch("\xE6\x97\xA5.txt"); }, "README.TXT", "readme.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole temporary tree is wiped and rebuilt so no file or folder of an earlier case
    // remains.
    fs::remove_all(temp_.path());
    fs::create_directories(Folder());
    Touch("readme.txt");
    // The second check pins the state before the change: README.TXT finds readme.txt, and any
    // other name finds nothing.
    ASSERT_EQ(Find("README.TXT"), "readme.txt");  // the folder is indexed from here on
    ASSERT_EQ(Find(c.upper_name), std::string(c.upper_name) == "README.TXT"
                                      ? std::optional<std::string>("readme.txt")
                                      : std::nullopt);
    c.change(*this);
    EXPECT_EQ(Find(c.upper_name), c.expected);
  }
}

TEST_P(FolderNamesTest, ManyNamesAndManyFoldersStayRight) {
  // Names run f0.dat to f499.dat; every 37th is checked, from 0 up to 481, which is 14 lookups.
  for (int i = 0; i < 500; ++i) Touch("f" + std::to_string(i) + ".dat");
  for (int i = 0; i < 500; i += 37) EXPECT_EQ(Find("F" + std::to_string(i) + ".DAT"), "f" + std::to_string(i) + ".dat");
  EXPECT_EQ(Find("F500.DAT"), std::nullopt);

  // More folders than are kept indexed: each still answers right, the oldest are dropped.
  for (int i = 0; i < 300; ++i) {
    fs::path sub = temp_.path() / ("sub" + std::to_string(i));
    fs::create_directories(sub);
    std::ofstream(sub / "Inner.Txt") << "z";
    HostEntry folder;
    ASSERT_TRUE(LookAtHostPath(sub, folder));
    EXPECT_EQ(names_.Find(sub, folder.id, "INNER.TXT"), "Inner.Txt");
  }
  EXPECT_LE(names_.indexed_folders(), 256u);
  // The first folder is likely among those dropped; a file made in it afterwards must still be
  // found.
  Touch("Late.Txt");
  EXPECT_EQ(Find("LATE.TXT"), "Late.Txt");
}

INSTANTIATE_TEST_SUITE_P(Modes, FolderNamesTest,
                         ::testing::Values(FolderNames::Mode::kIndexed, FolderNames::Mode::kReadEachTime),
                         [](const auto& info) {
                           return info.param == FolderNames::Mode::kIndexed ? "Indexed" : "ReadEachTime";
                         });

// More changes than the host queues for the index: the lost ones must not matter.
TEST(FolderNamesIndexTest, ALostFlurryOfChangesRebuildsTheIndex) {
  // The host's inotify queue limit is read; when it cannot be read or exceeds 70000 the test is
  // skipped rather than creating that many files.
  std::ifstream limit_file("/proc/sys/fs/inotify/max_queued_events");
  int limit = 0;
  if (!(limit_file >> limit) || limit > 70000) GTEST_SKIP() << "the host queues too many changes to overflow";
  testing::TempDir temp;
  FolderNames names;
  auto find = [&](const std::string& upper_name) {
    HostEntry folder;
    EXPECT_TRUE(LookAtHostPath(temp.path(), folder));
    return names.Find(temp.path(), folder.id, upper_name);
  };
  temp.Write("readme.txt", "x");
  ASSERT_EQ(find("README.TXT"), "readme.txt");
  // Creating limit plus one files makes one more change than the queue can hold, so at least one
  // change is lost.
  for (int i = 0; i <= limit; ++i) {
    ::close(::open((temp.path() / ("n" + std::to_string(i))).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  }
  // Both the file made after the flurry and the first file of the flurry must be found, which
  // needs the folder read again rather than the lost changes.
  temp.Write("Last.Txt", "x");
  EXPECT_EQ(find("LAST.TXT"), "Last.Txt");
  EXPECT_EQ(find("N0"), "n0");
}

// Through the DOS services: a file of another case that appears behind the installer's back
// is the one written, not a second file beside it.
TEST(FolderNamesDosTest, CreateUsesAnEntryThatAppearedBehindItsBack) {
  testing::TempDir temp;
  DriveMap drives;
  drives.Map('C', temp.path());
  DosServices dos(drives);
  // Fifty creates go through the DOS services first, so the folder is known to them before
  // Other.txt is written behind their back.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(dos.Create("C:\\F" + std::to_string(i) + ".DAT").is_open());
  std::ofstream(temp.path() / "Other.txt") << "old";
  DosFile file = dos.Create("C:\\OTHER.TXT");
  ASSERT_TRUE(file.is_open());
  file.Write("new", 3);
  file.Close();
  // Creating OTHER.TXT opened the existing Other.txt instead of making a second file.
  EXPECT_FALSE(fs::exists(temp.path() / "OTHER.TXT"));
  EXPECT_EQ(temp.Read("Other.txt"), "new");

  // After an outside rename the DOS name resolves to the new host spelling; once that file is
  // gone, no entry matches and the name is spelled as the DOS path gives it.
  fs::rename(temp.path() / "Other.txt", temp.path() / "other.TXT");
  EXPECT_EQ(dos.HostPath("C:\\Other.Txt"), temp.path() / "other.TXT");
  fs::remove(temp.path() / "other.TXT");
  EXPECT_EQ(dos.HostPath("C:\\Other.Txt"), temp.path() / "Other.Txt");
}

}  // namespace
}  // namespace korvant
