/*
 * Drives C: and A: are mapped onto folders in a fresh temporary directory, and DosServices is
 * checked against that host tree. The tests cover case-insensitive lookup, CP852 names, clamping
 * of dot-dot at the drive root, attributes, packed time stamps, free space and per-drive current
 * directories. They also cover the error code each failing call leaves in LastError, finding by
 * mask, text lines, read-ahead and wildcard matching. The fixture's helpers call only the public
 * services, so each result is compared with what the host files hold.
 */
#include "dos/dos_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "dos/dos_time.h"
#include "dos/host_clock.h"
#include "support/host_quirks.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::ComparableAttributes;

class DosServicesTest : public ::testing::Test {
 protected:
  // MakeDrives reads temp_, which is usable here only because temp_ is declared before dos_ and so
  // is constructed first.
  DosServicesTest() : dos_(MakeDrives()) {}

  // Both folders are created before DosServices receives the map, so each drive's root exists on
  // the host from the start.
  DriveMap MakeDrives() {
    DriveMap drives;
    drives.Map('C', temp_.path() / "c");
    drives.Map('A', temp_.path() / "a");
    std::filesystem::create_directories(temp_.path() / "c");
    std::filesystem::create_directories(temp_.path() / "a");
    return drives;
  }

  // Reads at most 256 bytes, which is enough for every file these tests read back; a negative
  // result from Read yields an empty string rather than a negative resize.
  std::string ReadAll(std::string_view dos_path) {
    DosFile file = dos_.Open(dos_path, OpenMode::kReadOnly);
    EXPECT_TRUE(file.is_open()) << dos_path << " error " << dos_.LastError();
    std::string content(256, '\0');
    int32_t n = file.Read(content.data(), 256);
    content.resize(n < 0 ? 0 : n);
    return content;
  }

  // True only if the file opened and every byte was written; a short write counts as failure.
  bool WriteAll(std::string_view dos_path, std::string_view content) {
    DosFile file = dos_.Create(dos_path);
    return file.is_open() &&
           file.Write(content.data(), static_cast<int32_t>(content.size())) ==
               static_cast<int32_t>(content.size());
  }

  testing::TempDir temp_;
  DosServices dos_;
};

// Lookup takes the existing host spelling "Setup/readme.txt", so writing under another case must
// replace that file, leaving one entry in the folder.
TEST_F(DosServicesTest, ExistingNamesAreFoundWithoutRegardToCase) {
  temp_.Write("c/Setup/readme.txt", "old");
  EXPECT_EQ(ReadAll("C:\\SETUP\\README.TXT"), "old");
  ASSERT_TRUE(WriteAll("c:\\setup\\ReadMe.Txt", "new"));
  EXPECT_EQ(temp_.Read("c/Setup/readme.txt"), "new");  // overwritten, not a second file
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.path() / "c/Setup"),
                          std::filesystem::directory_iterator()), 1);
}

// The host name is UTF-8 while the DOS side sees CP852 bytes; FindFirst must give back the same
// CP852 bytes the file was created with.
TEST_F(DosServicesTest, Cp852NamesBecomeUtf8HostNamesAndBack) {
  std::string name = Utf8ToCp852("ŽLUŤOUČKÝ.TXT").value();
  ASSERT_TRUE(WriteAll("C:\\" + name, "x"));
  EXPECT_TRUE(std::filesystem::exists(temp_.path() / "c" / HostPathFromUtf8("ŽLUŤOUČKÝ.TXT")));
  // Lookup of the lower-case spelling finds it through the national upper-case table.
  EXPECT_EQ(ReadAll("C:\\" + Utf8ToCp852("žluťoučký.txt").value()), "x");
  FindState state;
  FoundFile found;
  ASSERT_TRUE(dos_.FindFirst("C:\\*.*", 0, state, found));
  EXPECT_EQ(found.name, name);
}

// Each ".." at the root stays at the root: "A\..\..\B\.\X" goes A, back to root, stays at root, B,
// skips ".", then X, giving c/B/X.
TEST_F(DosServicesTest, DotDotNeverLeavesTheDriveRoot) {
  EXPECT_EQ(dos_.HostPath("C:\\..\\..\\X"), temp_.path() / "c" / "X");
  EXPECT_EQ(dos_.HostPath("C:\\A\\..\\..\\B\\.\\X"), temp_.path() / "c" / "B" / "X");
  ASSERT_TRUE(dos_.ChangeDir("C:\\"));
  EXPECT_EQ(dos_.HostPath("..\\X"), temp_.path() / "c" / "X");
}

// While the read-only bit is set, Create, read-write Open and Delete all refuse with access
// denied, but a read-only Open still works.
TEST_F(DosServicesTest, ReadOnlySetAndCleared) {
  ASSERT_TRUE(WriteAll("C:\\RO.TXT", "data"));
  ASSERT_TRUE(dos_.SetAttributes("C:\\RO.TXT", kAttrReadOnly));
  EXPECT_EQ(ComparableAttributes(dos_.GetAttributes("C:\\RO.TXT")), kAttrReadOnly);
  EXPECT_FALSE(dos_.Create("C:\\RO.TXT").is_open());
  EXPECT_EQ(dos_.LastError(), kDosAccessDenied);
  EXPECT_FALSE(dos_.Open("C:\\RO.TXT", OpenMode::kReadWrite).is_open());
  EXPECT_FALSE(dos_.Delete("C:\\RO.TXT"));
  EXPECT_EQ(dos_.LastError(), kDosAccessDenied);
  EXPECT_TRUE(dos_.Open("C:\\RO.TXT", OpenMode::kReadOnly).is_open());
  ASSERT_TRUE(dos_.SetAttributes("C:\\RO.TXT", 0));
  EXPECT_EQ(ComparableAttributes(dos_.GetAttributes("C:\\RO.TXT")), 0);
  EXPECT_TRUE(dos_.Delete("C:\\RO.TXT"));
}

// Hidden and system files are replaced like any other (Windows refuses that unless asked
// right) and keep their attributes, where the host keeps them.
TEST_F(DosServicesTest, HiddenAndSystemFilesAreOverwritten) {
  // host_keeps_them guards the check below, since a host that cannot store hidden and system bits
  // would fail it for reasons outside DosServices.
  const uint8_t kept = kAttrHidden | kAttrSystem | kAttrArchive;
  ASSERT_TRUE(WriteAll("C:\\IO.SYS", "old"));
  ASSERT_TRUE(dos_.SetAttributes("C:\\IO.SYS", kept));
  bool host_keeps_them = dos_.GetAttributes("C:\\IO.SYS") == kept;
  ASSERT_TRUE(WriteAll("C:\\IO.SYS", "new")) << dos_.LastError();
  EXPECT_EQ(ReadAll("C:\\IO.SYS"), "new");
  if (host_keeps_them) {
    EXPECT_EQ(dos_.GetAttributes("C:\\IO.SYS"), kept);
  }
  ASSERT_TRUE(dos_.SetAttributes("C:\\IO.SYS", kAttrReadOnly | kAttrHidden));
  // Unlike Create, this opens the file even though its read-only bit is set.
  DosFile cleared = dos_.CreateClearingReadOnly("C:\\IO.SYS");
  EXPECT_TRUE(cleared.is_open()) << dos_.LastError();
  cleared.Close();
  EXPECT_TRUE(dos_.SetAttributes("C:\\IO.SYS", 0));
  EXPECT_EQ(ComparableAttributes(dos_.GetAttributes("C:\\IO.SYS")), 0);
  EXPECT_TRUE(dos_.Delete("C:\\IO.SYS"));
}

TEST_F(DosServicesTest, TimeStampSetAndReadBack) {
  DosFile file = dos_.Create("C:\\STAMP.TXT");
  ASSERT_TRUE(file.is_open());
  // 1997-08-15 13:45:58
  uint32_t packed = (((1997u - 1980) << 9 | 8u << 5 | 15u) << 16) | (13u << 11 | 45u << 5 | 29u);
  // Seconds are packed in two-second units, so the 29 in the low word stands for 58; the high word
  // holds the year offset 17 shifted by 9, month 8 by 5 and day 15.
  ASSERT_TRUE(file.SetDateTime(packed));
  EXPECT_EQ(file.GetDateTime(), packed);
  file.Close();
  FindState state;
  FoundFile found;
  ASSERT_TRUE(dos_.FindFirst("C:\\STAMP.TXT", 0, state, found));
  EXPECT_EQ(found.date_time, packed);
}

// The moment whose local time is `local`, as the host's own clock tells it (the C library's
// mktime reads a zone such as TZ=Europe/Prague wrongly on Windows). None of the times below
// lies near a clock change.
std::time_t LocalMoment(const std::tm& local) {
  // The offset is looked up once at as_if_utc and then again at the moment that first guess gives,
  // so the second lookup is taken near the true moment rather than one offset away from it.
  std::time_t as_if_utc = TimeOfUtc(local);
  return as_if_utc - LocalOffsetAt(as_if_utc - LocalOffsetAt(as_if_utc));
}

// A host time before 1980 becomes the first DOS moment, 1980-01-01 00:00:00.
TEST(DosTimeTest, PackedStampsAreValidDosMoments) {
  // Both times before 1980 must pack to year offset 0, month 1, day 1 and time 0, which is ((1 <<
  // 5) | 1) << 16; the 1997 case again holds 29 for 58 seconds.
  struct Case { int year, month, day, hour, minute, second; uint32_t packed; };
  const Case cases[] = {
      {1970, 1, 1, 0, 0, 0, ((1u << 5) | 1u) << 16},
      {1979, 12, 31, 23, 59, 58, ((1u << 5) | 1u) << 16},
      {1997, 8, 15, 13, 45, 58, ((17u << 9 | 8u << 5 | 15u) << 16) | (13u << 11 | 45u << 5 | 29u)},
  };
  for (const Case& c : cases) {
    std::tm local{};
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    uint32_t packed = PackDosDateTime(LocalMoment(local));
    EXPECT_EQ(packed, c.packed) << c.year;
    // -1 from UnpackDosDateTime would mean the packed value is no valid moment; even the clamped
    // stamps must unpack.
    EXPECT_NE(UnpackDosDateTime(packed), -1) << c.year;
  }
}

TEST_F(DosServicesTest, FreeSpaceIsCappedAndUnmappedDrivesHaveNone) {
  std::uintmax_t bytes = std::filesystem::space(temp_.path()).available;
  int32_t free = dos_.FreeSpace('C');
  // 0x7FFFFFFF is the largest int32_t, so any larger host figure must come back as exactly that
  // cap.
  if (bytes >= 0x7FFFFFFF) {
    EXPECT_EQ(free, 0x7FFFFFFF);
  } else {
    EXPECT_GT(free, 0);
  }
  // An unmapped drive gives -1 and sets LastError, unlike a full drive, which would give 0.
  EXPECT_EQ(dos_.FreeSpace('Q'), -1);
  EXPECT_EQ(dos_.LastError(), kDosInvalidDrive);
}

TEST_F(DosServicesTest, ErrorCodes) {
  temp_.Write("c/FILE.TXT", "x");
  std::filesystem::create_directories(temp_.path() / "c" / "DIR");
  struct Case {
    const char* what;
    std::function<bool()> call;
    int error;
  };
  // Each call must fail and leave its own code; the last case changes the current directory to
  // C:\DIR before removing it, and that change stays in dos_ afterwards.
  const Case cases[] = {
      {"open missing file", [&] { return dos_.Open("C:\\NONE.TXT", OpenMode::kReadOnly).is_open(); }, kDosFileNotFound},
      {"open in missing dir", [&] { return dos_.Open("C:\\NODIR\\X.TXT", OpenMode::kReadOnly).is_open(); }, kDosPathNotFound},
      {"create in missing dir", [&] { return dos_.Create("C:\\NODIR\\X.TXT").is_open(); }, kDosPathNotFound},
      {"make existing dir", [&] { return dos_.MakeDir("C:\\dir"); }, kDosAccessDenied},
      {"make dir over a file", [&] { return dos_.MakeDir("C:\\FILE.TXT"); }, kDosAccessDenied},
      {"make dir in missing dir", [&] { return dos_.MakeDir("C:\\NODIR\\SUB"); }, kDosPathNotFound},
      {"make dir on unmapped drive", [&] { return dos_.MakeDir("Q:\\X"); }, kDosInvalidDrive},
      {"change to unmapped drive", [&] { return dos_.ChangeDir("Q:\\"); }, kDosInvalidDrive},
      {"select unmapped drive", [&] { return dos_.SelectDrive('q'); }, kDosInvalidDrive},
      {"change to missing dir", [&] { return dos_.ChangeDir("C:\\NODIR"); }, kDosPathNotFound},
      {"open a directory", [&] { return dos_.Open("C:\\DIR", OpenMode::kReadOnly).is_open(); }, kDosAccessDenied},
      {"attributes of missing file", [&] { return dos_.GetAttributes("C:\\NONE").has_value(); }, kDosFileNotFound},
      {"delete missing file", [&] { return dos_.Delete("C:\\NONE"); }, kDosFileNotFound},
      {"remove missing dir", [&] { return dos_.RemoveDir("C:\\NODIR"); }, kDosPathNotFound},
      {"wildcard in a name", [&] { return dos_.Create("C:\\A*.TXT").is_open(); }, kDosPathNotFound},
      {"find in missing dir", [&] { FindState s; FoundFile f; return dos_.FindFirst("C:\\NODIR\\*.*", 0, s, f); }, kDosPathNotFound},
      {"rename a drive's root", [&] { return dos_.Rename("A:\\", "C:\\MOVED"); }, kDosAccessDenied},
      {"remove a drive's root", [&] { return dos_.RemoveDir("A:\\"); }, kDosAccessDenied},
      {"remove the root by dot-dot", [&] { return dos_.RemoveDir("A:\\X\\.."); }, kDosAccessDenied},
      {"remove the current directory", [&] { return dos_.ChangeDir("C:\\DIR") && dos_.RemoveDir("C:\\dir"); }, kDosCurrentDirectory},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(dos_.LastError(), c.error) << c.what;
  }
  // A successful call must reset LastError to kDosOk rather than leave the previous failure's
  // code.
  EXPECT_TRUE(dos_.MakeDir("C:\\NEW"));
  EXPECT_EQ(dos_.LastError(), kDosOk);
}

TEST_F(DosServicesTest, FindFirstMaskZeroSkipsHiddenFilesAndDirectories) {
  ASSERT_TRUE(WriteAll("C:\\PLAIN.TXT", ""));
  ASSERT_TRUE(WriteAll("C:\\LOCKED.TXT", ""));
  ASSERT_TRUE(dos_.SetAttributes("C:\\LOCKED.TXT", kAttrReadOnly));
  ASSERT_TRUE(WriteAll("C:\\SECRET.TXT", ""));
  ASSERT_TRUE(dos_.SetAttributes("C:\\SECRET.TXT", kAttrHidden));
  ASSERT_TRUE(dos_.MakeDir("C:\\SUB.TXT"));
  // has_xattrs is false where the host cannot store the hidden bit; SECRET.TXT then reads back as
  // a plain file and mask 0 lists it too.
  bool has_xattrs = ComparableAttributes(dos_.GetAttributes("C:\\SECRET.TXT")) == kAttrHidden;

  auto names = [&](uint8_t mask) {
    std::vector<std::string> found_names;
    FindState state;
    FoundFile found;
    for (bool ok = dos_.FindFirst("C:\\*.TXT", mask, state, found); ok; ok = dos_.FindNext(state, found)) {
      found_names.push_back(found.name);
    }
    // The loop ends when FindNext fails, and that failure must be kDosNoMoreFiles, not some other
    // error.
    EXPECT_EQ(dos_.LastError(), kDosNoMoreFiles);
    return found_names;
  };
  if (has_xattrs) {
    // Mask 0 lists the read-only file but neither the hidden file nor the directory; adding
    // kAttrHidden and kAttrDirectory to the mask brings both in.
    EXPECT_EQ(names(0), (std::vector<std::string>{"LOCKED.TXT", "PLAIN.TXT"}));
    EXPECT_EQ(names(kAttrHidden | kAttrDirectory),
              (std::vector<std::string>{"LOCKED.TXT", "PLAIN.TXT", "SECRET.TXT", "SUB.TXT"}));
  } else {
    EXPECT_EQ(names(0), (std::vector<std::string>{"LOCKED.TXT", "PLAIN.TXT", "SECRET.TXT"}));
  }
}

TEST_F(DosServicesTest, CurrentDirectoriesPerDrive) {
  ASSERT_TRUE(dos_.MakeDir("C:\\WORK"));
  ASSERT_TRUE(dos_.ChangeDir("C:\\WORK"));
  EXPECT_EQ(dos_.CurrentDir(), "C:\\WORK");
  ASSERT_TRUE(WriteAll("NOTE.TXT", "n"));
  EXPECT_EQ(temp_.Read("c/WORK/NOTE.TXT"), "n");
  // "A:FIRST.TXT" resolves against drive A's own current directory, its root, without selecting A;
  // the next call does that, with a lower-case letter.
  ASSERT_TRUE(WriteAll("A:FIRST.TXT", "a"));  // drive A: at its own current directory
  EXPECT_EQ(temp_.Read("a/FIRST.TXT"), "a");
  ASSERT_TRUE(dos_.SelectDrive('a'));
  EXPECT_EQ(dos_.CurrentDir(), "A:\\");
  EXPECT_EQ(dos_.CurrentDir('C'), "C:\\WORK");
  EXPECT_EQ(dos_.CurrentHostDir(), temp_.path() / "a");
}

// The target check ignores case, so "other.txt" counts as the existing OTHER.TXT and the rename is
// refused.
TEST_F(DosServicesTest, RenameKeepsContentAndRefusesAnExistingTarget) {
  ASSERT_TRUE(WriteAll("C:\\OLD.TXT", "1"));
  ASSERT_TRUE(WriteAll("C:\\OTHER.TXT", "2"));
  EXPECT_FALSE(dos_.Rename("C:\\OLD.TXT", "C:\\other.txt"));
  EXPECT_EQ(dos_.LastError(), kDosAccessDenied);
  ASSERT_TRUE(dos_.Rename("C:\\old.txt", "C:\\NEW.TXT"));
  EXPECT_EQ(ReadAll("C:\\NEW.TXT"), "1");
}

TEST_F(DosServicesTest, TextLines) {
  // CR, LF and CRLF each end one line; the 300-byte line comes back as 255 bytes and its remaining
  // 45 are dropped; 0x1A ends the text, so "hidden" is never returned.
  temp_.Write("c/LINES.TXT", "one\r\ntwo\rthree\nfour\r\n\r\n" + std::string(300, 'x') + "\r\nlast\x1Ahidden");
  DosFile file = dos_.Open("C:\\LINES.TXT", OpenMode::kReadOnly);
  TextLineReader reader(file);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line) == TextLineReader::kLine) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", std::string(255, 'x'), "last"}));

  DosFile out = dos_.Create("C:\\OUT.TXT");
  // WriteTextLine appends CRLF, as the host file content below shows.
  ASSERT_TRUE(WriteTextLine(out, "FILES=30"));
  out.Close();
  EXPECT_EQ(temp_.Read("c/OUT.TXT"), "FILES=30\r\n");
}

// A read past the end returns the bytes that remain (3 of 10 here) and sets Eof; after Seek(1) two
// bytes remain, then the next read returns 0.
TEST_F(DosServicesTest, ReadsAreShortAtTheEnd) {
  temp_.Write("c/SHORT.BIN", "abc");
  DosFile file = dos_.Open("C:\\SHORT.BIN", OpenMode::kReadOnly);
  char buffer[10];
  EXPECT_EQ(file.Read(buffer, 10), 3);
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.Size(), 3);
  ASSERT_TRUE(file.Seek(1));
  EXPECT_EQ(file.Position(), 1);
  EXPECT_EQ(file.Read(buffer, 10), 2);
  EXPECT_EQ(file.Read(buffer, 10), 0);
}

// A file opened for reading reads ahead; it must answer every read, seek and position as a
// file read straight through does.
TEST_F(DosServicesTest, ReadAheadAnswersAsReadingStraightThrough) {
  std::string content(40000, '\0');
  // Bytes run through i % 251, so the pattern does not repeat at power-of-two offsets such as
  // 16384, and a block read from the wrong place shows up as different bytes.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
  temp_.Write("c/BIG.BIN", content);
  struct Step { int64_t seek; int32_t read; };
  // seek -1: read on from where the last read ended
  const Step steps[] = {{-1, 1},     {-1, 2},  {-1, 4},    {3, 10},      {0, 5},
                        {-1, 20000}, {100, 3}, {-1, 16384}, {39990, 100}, {-1, 5},
                        {7000, 1},   {40000, 1}, {50000, 1}, {2, 17000},  {-1, 30000}};
  DosFile ahead = dos_.Open("C:\\BIG.BIN", OpenMode::kReadOnly);
  DosFile straight = dos_.Open("C:\\BIG.BIN", OpenMode::kReadWrite);
  ASSERT_TRUE(ahead.is_open() && straight.is_open());
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.seek) + " " + std::to_string(step.read));
    if (step.seek >= 0) {
      ASSERT_EQ(ahead.Seek(step.seek), straight.Seek(step.seek));
    }
    std::string got(step.read, '\0'), want(step.read, '\0');
    int32_t n = ahead.Read(got.data(), step.read);
    ASSERT_EQ(n, straight.Read(want.data(), step.read));
    EXPECT_EQ(got.substr(0, n), want.substr(0, n));
    EXPECT_EQ(ahead.Position(), straight.Position());
    EXPECT_EQ(ahead.Eof(), straight.Eof());
  }
  EXPECT_EQ(ahead.Size(), 40000);
  // A file opened read-only refuses writes with -1.
  EXPECT_EQ(ahead.Write("x", 1), -1);  // reading only
}

TEST(DosWildcardMatchTest, Cases) {
  struct Case { const char* pattern; const char* name; bool match; };
  // "*" matches only names without an extension, and "*." matches a name with no extension;
  // matching ignores case.
  const Case cases[] = {
      {"*.*", "README.TXT", true}, {"*.*", "README", true}, {"*.TXT", "readme.txt", true},
      {"*.TXT", "README.DOC", false}, {"*", "README", true}, {"*", "README.TXT", false},
      {"R?ADME.*", "README.TXT", true}, {"READ????.TXT", "README.TXT", true},
      {"READ??.TXT", "READMEX.TXT", false}, {"A*.B", "ABC.B", true}, {"*.", "NOEXT", true},
  };
  for (const Case& c : cases) EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace korvant
