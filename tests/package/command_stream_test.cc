/*
 * Tests the readers of a block's command stream and the helpers around it. ReadBlockCommand
 * decodes each command code and its payload. ParseFileRecord bounds the stored name, and
 * ReadPatchRecord follows a patch across volumes. The remaining tests cover the subdirectory path
 * helpers, the check for names that escape the target directory, and CheckItemLengths. Each stream
 * test opens bytes through PackageFixture's OpenPackage, then checks both the result and
 * Position(), which shows how many bytes the reader consumed.
 */
#include "package/command_stream.h"

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "support/package_fixture.h"

namespace korvant {
namespace {

using testing::Bytes;

class CommandStreamTest : public ::testing::Test, public testing::PackageFixture {};

TEST_F(CommandStreamTest, ReadsEachCommandAndWhatFollowsIt) {
  struct Case {
    std::string bytes;
    BlockCommandKind kind;
    uint8_t code;
    int64_t position_after;  // the bytes of the command and its payload only
  };
  // A full file record: attribute byte 0x21, a date-time long, a length of 1234, the counted name
  // (1 + 10 bytes) and two NULs that fill the 12-byte name field, 22 bytes in all.
  std::string record = Bytes().Byte(0x21).Long(0x20816000).Long(1234).Counted("README.TXT").Raw("\0\0");
  // Each position counts the 2-byte command plus its payload. For 'S', 2 + 1 + 3 = 6. For 'F', 2 +
  // 22 = 24, so the "item" bytes that follow stay unread. An empty package reads as kPackageEnd
  // with code 0 at position 0.
  const Case cases[] = {
      {Bytes().Command('S').Counted("SUB").Raw("rest"), BlockCommandKind::kEnterSubdir, 'S', 6},
      {Bytes().Command('N').Raw("rest"), BlockCommandKind::kLeaveSubdir, 'N', 2},
      {Bytes().Command('E').Raw("rest"), BlockCommandKind::kBlockEnd, 'E', 2},
      {Bytes().Command('F').Raw(record).Raw("item"), BlockCommandKind::kFile, 'F', 24},
      {Bytes().Command('X').Raw("rest"), BlockCommandKind::kDamaged, 'X', 2},
      {Bytes().Byte(0).Byte('F').Raw("rest"), BlockCommandKind::kDamaged, 'F', 2},
      {"", BlockCommandKind::kPackageEnd, 0, 0},
  };
  for (const Case& c : cases) {
    OpenPackage(c.bytes);
    BlockCommand command = ReadBlockCommand(installer.startup);
    EXPECT_EQ(command.kind, c.kind) << c.code;
    EXPECT_EQ(command.code, c.code);
    // Damaged commands still report the code they met and stop after its two bytes, so a caller
    // can name it.
    EXPECT_EQ(Position(), c.position_after) << c.code;
    if (c.kind == BlockCommandKind::kEnterSubdir) {
      EXPECT_EQ(command.subdir_name, "SUB");
    }
    if (c.kind == BlockCommandKind::kFile) {
      EXPECT_EQ(command.file.attributes, 0x21);
      EXPECT_EQ(command.file.date_time, 0x20816000u);
      EXPECT_EQ(command.file.length, 1234);
      EXPECT_EQ(command.file.name, "README.TXT");
    }
  }
}

// The name takes the length byte's count, but never more than the 12-byte field: 5 gives "A.TXT",
// 40 gives all 12 bytes, and 0 gives an empty name while the other fields are still read.
TEST_F(CommandStreamTest, FileRecordNameTakesAtMostItsTwelveBytes) {
  auto record = [](uint8_t length, std::string_view field) {
    // Attributes 0, date 0 and length -1 come before the length byte, and every field passed is 12
    // bytes long so the record is filled.
    std::string bytes = Bytes().Byte(0).Long(0).Long(-1).Byte(length).Raw(field);
    return ParseFileRecord(std::span<const uint8_t, kFileRecordBytes>(
        reinterpret_cast<const uint8_t*>(bytes.data()), kFileRecordBytes));
  };
  EXPECT_EQ(record(5, "A.TXTgarbage").name, "A.TXT");
  EXPECT_EQ(record(40, "ABCDEFGH.TXT").name, "ABCDEFGH.TXT");
  EXPECT_EQ(record(0, "ABCDEFGH.TXT").name, "");
  EXPECT_EQ(record(0, "ABCDEFGH.TXT").length, -1);
}

// A record cut after its date-time long ends in a FatalError with kRtDiskRead, not in a kDamaged
// command.
TEST_F(CommandStreamTest, FileRecordCutByTheEndOfThePackageIsTheRunTimeError) {
  OpenPackage(Bytes().Command('F').Byte(0x20).Long(0));
  try {
    ReadBlockCommand(installer.startup);
    FAIL() << "no run-time error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), kRtDiskRead);
  }
}

TEST_F(CommandStreamTest, PatchRecordAfterAnItem) {
  PatchRecord patch;
  // 'I' is followed by a long offset (7), a word count (3) and that many bytes. It ends at 2 + 4 +
  // 2 + 3 = 11, leaving the 'E' unread.
  OpenPackage(Bytes().Command('I').Long(7).Word(3).Raw("xyz").Command('E'));
  ASSERT_EQ(ReadPatchRecord(installer.reader, 100, patch), PatchResult::kRead);
  EXPECT_EQ(patch.offset, 7);
  EXPECT_EQ(patch.bytes, "xyz");
  EXPECT_EQ(Position(), 11);

  // Another command where a patch could be: nothing is taken.
  OpenPackage(Bytes().Command('F'));
  // A command other than 'I' yields kNone and is left in place, so the position stays at 0 for the
  // next command read.
  EXPECT_EQ(ReadPatchRecord(installer.reader, 100, patch), PatchResult::kNone);
  EXPECT_EQ(Position(), 0);

  // None is looked for at the end of a volume, even with the next volume present.
  OpenPackage("");
  temp.Write("DATA2.PAK", Bytes().Command('I').Long(0).Word(1).Raw("z"));
  EXPECT_EQ(ReadPatchRecord(installer.reader, 100, patch), PatchResult::kNone);
  EXPECT_EQ(installer.startup.volume.volume_no, 1);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(CommandStreamTest, PatchRecordContinuesOnTheNextVolumes) {
  // The mark ends volume 1; offset and count begin volume 2, whose end cuts the bytes.
  OpenPackage(Bytes().Command('I'));
  temp.Write("DATA2.PAK", Bytes().Long(2).Word(5).Raw("ab"));
  temp.Write("DATA3.PAK", Bytes().Raw("cde").Command('E'));
  PatchRecord patch;
  ASSERT_EQ(ReadPatchRecord(installer.reader, 100, patch), PatchResult::kRead);
  EXPECT_EQ(patch.offset, 2);
  EXPECT_EQ(patch.bytes, "abcde");
  EXPECT_EQ(installer.startup.volume.volume_no, 3);
  EXPECT_EQ(Position(), 3);
  EXPECT_TRUE(prompts.boxes.empty());

  // The first part moved the naming to volume 3, so it is reset before the package is opened again
  // as DATA1.PAK.
  installer.startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
  OpenPackage(Bytes().Command('I'), "DATA1.PAK");
  temp.Write("DATA2.PAK", Bytes().Long(2).Word(5).Raw("ab"));
  // Without DATA3.PAK the request is answered with OK and the warning with Cancel. That gives
  // kVolumeRefused after exactly those two boxes.
  std::filesystem::remove(temp.path() / "DATA3.PAK");
  prompts.Answer(cmOK);
  prompts.Answer(cmCancel);
  EXPECT_EQ(ReadPatchRecord(installer.reader, 100, patch), PatchResult::kVolumeRefused);
  EXPECT_EQ(prompts.boxes.size(), 2u);
}

TEST_F(CommandStreamTest, SubdirectoryPathFollowsEnterAndLeave) {
  // Names are joined with a backslash and lose their leading backslashes. The length is bounded:
  // 60 characters plus "\" plus "LONGNA" come to 67, so the name is cut.
  EXPECT_EQ(EnterSubdirPath("", "SUB"), "SUB");
  EXPECT_EQ(EnterSubdirPath("SUB", "DATA"), "SUB\\DATA");
  EXPECT_EQ(EnterSubdirPath("", "\\\\ROOT"), "ROOT");
  EXPECT_EQ(EnterSubdirPath(std::string(60, 'A'), "LONGNAME"), std::string(60, 'A') + "\\LONGNA");

  struct Case {
    const char* before;
    const char* after;
  };
  // LeaveSubdirPath drops the last component. A trailing backslash is dropped along with it
  // ("A\B\" gives "A"), while only the last of two backslashes goes ("A\\B" gives "A\"). A path
  // with no parent gives "".
  for (const Case& c : {Case{"A\\B\\C", "A\\B"}, Case{"SUB", ""}, Case{"", ""}, Case{"A\\B\\", "A"},
                        Case{"A\\\\B", "A\\"}, Case{"\\A", ""}}) {
    EXPECT_EQ(LeaveSubdirPath(c.before), c.after) << c.before;
  }

  // An empty subdirectory gives the bare file name.
  EXPECT_EQ(RelativeFileName("", "A.TXT"), "A.TXT");
  EXPECT_EQ(RelativeFileName("SUB\\DATA", "A.TXT"), "SUB\\DATA\\A.TXT");
}

TEST_F(CommandStreamTest, NamesThatLeaveTheTargetDirectory) {
  // A ".." component with either separator, or a drive colon anywhere in the name, counts as
  // leaving the target directory.
  for (const char* name : {"..", "..\\X.TXT", "SUB\\..\\..\\X", "A/../B", "C:X.TXT", "SUB\\D:\\X", "..\\"}) {
    EXPECT_TRUE(LeavesTargetDir(name)) << name;
  }
  // Dots that are not exactly "..", a "." component, a leading backslash and the empty name are
  // not flagged.
  for (const char* name : {"", "X.TXT", "SUB\\X.TXT", "...", "..X", "X..", ".\\X", "\\X"}) {
    EXPECT_FALSE(LeavesTargetDir(name)) << name;
  }
}

// The bound is what the stream can hold at the most: six bytes per bit. The faults are
// named in the order the check finds them, so that a caller reports the first.
TEST_F(CommandStreamTest, ItemLengthsAreCheckedAgainstWhatTheStreamCanHold) {
  struct Case {
    int32_t compressed, unpacked;
    ItemLengthFault fault;
  };
  // One compressed byte allows 6 × 8 = 48 unpacked bytes. 44739243 × 48 = 2147483664 reaches
  // INT32_MAX, but 44739242 × 48 = 2147483616 falls short, so the product must not be taken in 32
  // bits.
  for (const Case& c : {Case{0, 0, ItemLengthFault::kNone}, Case{0, 1, ItemLengthFault::kTooLong},
                        Case{1, 48, ItemLengthFault::kNone}, Case{1, 49, ItemLengthFault::kTooLong},
                        Case{INT32_MAX, INT32_MAX, ItemLengthFault::kNone},
                        Case{44739243, INT32_MAX, ItemLengthFault::kNone},
                        Case{44739242, INT32_MAX, ItemLengthFault::kTooLong},
                        Case{-1, 0, ItemLengthFault::kNegativeCompressed},
                        Case{-1, -1, ItemLengthFault::kNegativeCompressed},
                        Case{5, -1, ItemLengthFault::kNegativeUnpacked},
                        Case{INT32_MIN, INT32_MIN, ItemLengthFault::kNegativeCompressed}}) {
    EXPECT_EQ(CheckItemLengths(c.compressed, c.unpacked), c.fault) << c.compressed << " " << c.unpacked;
  }
}

}  // namespace
}  // namespace korvant
