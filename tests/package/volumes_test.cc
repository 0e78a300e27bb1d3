/*
 * Tests moving between volumes. InsertVolume opens the next volume or asks for it, and
 * SkipBlockData walks over one block's commands and items across volumes while adding to the
 * overall count. SkipPackageBytes moves forward a given number of bytes. The fixture maps drive A:
 * to a temporary directory, starts each test from DATA1.PAK, and records boxes, beeps and notices
 * in FakePrompts. Texts are CP852 and are turned into UTF-8 for comparison.
 */
#include "package/volumes.h"

#include <climits>

#include <gtest/gtest.h>

#include "package/package_input.h"
#include "dos/fatal_error.h"
#include "startup/command_line.h"
#include "support/installer_pieces.h"
#include "support/byte_builder.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::Bytes;

class VolumesTest : public ::testing::Test {
 protected:
  // The prompts must be set before any call can ask for a volume.
  VolumesTest() : installer_(MakeDrives()) {
    installer_.prompts = &prompts_;
    installer_.startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
  }

  DriveMap MakeDrives() {
    DriveMap drives;
    drives.Map('A', temp_.path());
    return drives;
  }

  void OpenFirst(const std::string& bytes) {
    temp_.Write("DATA1.PAK", bytes);
    ASSERT_TRUE(OpenPackageVolume(installer_.startup, installer_.dos, "A:\\DATA1.PAK"));
  }

  int64_t Position() { return installer_.startup.package_file.Position(); }
  std::string Utf8(const std::string& cp852) { return Cp852ToUtf8(cp852); }

  testing::TempDir temp_;
  testing::InstallerPieces installer_;
  testing::FakePrompts prompts_;
};

TEST_F(VolumesTest, PresentVolumeOpensWithoutAPrompt) {
  OpenFirst("one");
  temp_.Write("DATA2.PAK", "two");
  // A volume already present opens with no box or beep. The base name becomes "DATA" once the
  // first volume is left, and reading goes on from volume 2's first byte.
  ASSERT_TRUE(InsertVolume(installer_.reader, 2));
  EXPECT_TRUE(prompts_.boxes.empty());
  EXPECT_TRUE(prompts_.beeps.empty());
  EXPECT_EQ(installer_.startup.volume.package_base_name, "DATA");
  EXPECT_EQ(ReadPackageByte(installer_.startup), 't');
}

TEST_F(VolumesTest, MissingVolumeIsAskedForUntilInsertedOrRefused) {
  OpenFirst("one");
  // First prompt: nothing inserted; the warning; then the user inserts it and retries.
  prompts_.Answer(cmOK);
  // The volume appears only during the Retry answer, under a lowercase name, and it is still
  // found. Three boxes and three beeps come before it opens.
  prompts_.Answer(cmRetry, [&] { temp_.Write("data2.pak", "two"); });
  prompts_.Answer(cmOK);
  ASSERT_TRUE(InsertVolume(installer_.reader, 2));
  ASSERT_EQ(prompts_.boxes.size(), 3u);
  EXPECT_EQ(prompts_.boxes[0].title, "");
  EXPECT_EQ(Utf8(prompts_.boxes[0].text), "Vložte disketu číslo 2");
  EXPECT_EQ(prompts_.boxes[0].flags, mbOK);
  EXPECT_EQ(Utf8(prompts_.boxes[1].title), "POZOR !!!");
  EXPECT_EQ(Utf8(prompts_.boxes[1].text), "Vložte správnou disketu číslo 2");
  EXPECT_EQ(prompts_.boxes[1].flags, mbRetry | mbCancel);
  EXPECT_EQ(prompts_.beeps, (std::vector<std::pair<int, int>>{{700, 500}, {700, 300}, {700, 500}}));

  prompts_.boxes.clear();
  // Answering the request with OK and the warning with Cancel refuses volume 3.
  prompts_.Answer(cmOK);
  prompts_.Answer(cmCancel);
  EXPECT_FALSE(InsertVolume(installer_.reader, 3));
  EXPECT_EQ(prompts_.boxes.size(), 2u);
}

TEST_F(VolumesTest, SkipsAllCommandsOfABlock) {
  Bytes stream;
  // A subdirectory, two files with items, a leave and a patch, then 'E' with "NEXT" that belongs
  // to the following block.
  stream.Command('S').Counted("SUB").File("A.TXT", 5, "xxxxx").Command('N');
  stream.File("B.TXT", 3, "yyy").Command('I').Long(1).Word(2).Raw("zz");
  stream.Command('E').Raw("NEXT");
  OpenFirst(stream);
  installer_.block.block_total = 1000;
  installer_.run.overall_done = 5;
  ASSERT_TRUE(SkipBlockData(installer_.reader, installer_.block.block_total, installer_.run.overall_done, installer_.run.more_blocks));
  EXPECT_TRUE(installer_.run.more_blocks);
  // The skip stops after 'E'. The block total is added at once, 5 + 1000 = 1005, and one waiting
  // notice is queued but not shown.
  EXPECT_EQ(Position(), static_cast<int64_t>(stream.size()) - 4);
  EXPECT_EQ(installer_.run.overall_done, 1005);
  ASSERT_EQ(prompts_.notices.size(), 1u);
  EXPECT_EQ(Utf8(prompts_.notices[0]), "\x03Okamžik čekejte - hledám další blok instalace");
  EXPECT_EQ(prompts_.notices_shown, 0);
}

TEST_F(VolumesTest, EndBlockAloneAndEndOfPackage) {
  OpenFirst(Bytes().Command('E'));
  ASSERT_TRUE(SkipBlockData(installer_.reader, installer_.block.block_total, installer_.run.overall_done, installer_.run.more_blocks));
  EXPECT_TRUE(installer_.run.more_blocks);

  // Reset so the check below shows that the skip itself left the flag false.
  installer_.run.more_blocks = false;
  installer_.startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
  OpenFirst(Bytes().File("A.TXT", 1, "q"));
  // With no 'E' after the last item, the block ends the package.
  ASSERT_TRUE(SkipBlockData(installer_.reader, installer_.block.block_total, installer_.run.overall_done, installer_.run.more_blocks));  // the package ends with the block
  EXPECT_FALSE(installer_.run.more_blocks);
}

TEST_F(VolumesTest, SkippedBlockTotalsAddAsA32BitCount) {
  // A damaged or hostile BlockTotal must not overflow the overall count.
  OpenFirst(Bytes().Command('E'));
  installer_.block.block_total = INT32_MAX;
  installer_.run.overall_done = 2;
  ASSERT_TRUE(SkipBlockData(installer_.reader, installer_.block.block_total, installer_.run.overall_done, installer_.run.more_blocks));
  // INT32_MAX + 2 wraps to INT32_MIN + 1 rather than failing.
  EXPECT_EQ(installer_.run.overall_done, INT32_MIN + 1);
}

TEST_F(VolumesTest, FileDataSpanningTwoVolumesAsksOnceAndGoesOn) {
  Bytes whole;
  whole.File("BIG.DAT", 10, "0123456789").Command('E');
  std::string bytes = whole;
  // Six bytes from the end lies four bytes before the 'E', inside the item.
  std::size_t split = bytes.size() - 2 - 4;  // inside the compressed bytes
  OpenFirst(bytes.substr(0, split));
  // The next volume appears when the single request box is answered with OK.
  prompts_.Answer(cmOK, [&] { temp_.Write("DATA2.PAK", bytes.substr(split) + "NEXT"); });
  ASSERT_TRUE(SkipBlockData(installer_.reader, installer_.block.block_total, installer_.run.overall_done, installer_.run.more_blocks));
  EXPECT_EQ(prompts_.boxes.size(), 1u);
  EXPECT_TRUE(installer_.run.more_blocks);
  EXPECT_EQ(installer_.startup.volume.volume_no, 2);
  // Volume 2 is read up to 6 bytes: 4 remaining item bytes and the 2-byte 'E'.
  EXPECT_EQ(Position(), 6);
}

TEST_F(VolumesTest, ItemEndingWithTheVolumeIsTheEndOfThePackage) {
  OpenFirst(Bytes().File("A.TXT", 4, "abcd"));
  temp_.Write("DATA2.PAK", Bytes().Command('E'));
  ASSERT_TRUE(SkipBlockData(installer_.reader, installer_.block.block_total, installer_.run.overall_done, installer_.run.more_blocks));
  EXPECT_FALSE(installer_.run.more_blocks);
  // An item ending exactly at a volume's end, with no command after it, ends the package. Volume 2
  // is not opened though DATA2.PAK exists.
  EXPECT_EQ(installer_.startup.volume.volume_no, 1);
}

TEST_F(VolumesTest, PatchRecordAfterTheVolumeEnd) {
  Bytes first;
  first.File("A.TXT", 2, "ab").Command('I');
  OpenFirst(first);
  temp_.Write("DATA2.PAK", Bytes().Long(0).Word(3).Raw("xyz").Command('E'));
  // The patch mark ends the volume: the rest of the record is on the next one.
  ASSERT_TRUE(SkipBlockData(installer_.reader, installer_.block.block_total, installer_.run.overall_done, installer_.run.more_blocks));
  EXPECT_TRUE(installer_.run.more_blocks);
}

TEST_F(VolumesTest, DamagedStreamsAreReported) {
  // An unknown command, two stray bytes, and a file record followed by a negative count. Each
  // gives false and exactly one error box, with no notice shown.
  for (std::string stream : {std::string(Bytes().Command('X')), std::string("AB"),
                             std::string(Bytes().Command('F').Byte(0).Long(0).Long(0).Counted("A").Raw(std::string(11, '\0')).Long(-30))}) {
    installer_.startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
    OpenFirst(stream);
    prompts_.boxes.clear();
    EXPECT_FALSE(SkipBlockData(installer_.reader, installer_.block.block_total, installer_.run.overall_done, installer_.run.more_blocks));
    ASSERT_EQ(prompts_.boxes.size(), 1u);
    EXPECT_EQ(Utf8(prompts_.boxes[0].title), "CHYBA");
    EXPECT_EQ(Utf8(prompts_.boxes[0].text), "Chyba při navigaci na další blok");
    EXPECT_EQ(prompts_.notices_shown, 0);
  }
}

TEST_F(VolumesTest, ThereIsNoVolumeAfterThe255th) {
  OpenFirst("one");
  installer_.startup.volume.volume_no = 255;
  // 256 cast to uint8_t is 0. Past volume 255 InsertVolume gives false without prompting.
  EXPECT_FALSE(InsertVolume(installer_.reader, static_cast<uint8_t>(255 + 1)));
  EXPECT_TRUE(prompts_.boxes.empty());
}

TEST_F(VolumesTest, SkipPackageBytesChangesVolumeOnce) {
  OpenFirst("0123456789");
  temp_.Write("DATA2.PAK", "abcdefghij");
  ASSERT_TRUE(SkipPackageBytes(installer_.reader, 4));
  EXPECT_EQ(Position(), 4);
  // Volume 1 has 6 bytes left after the first skip, so 9 more take 3 from volume 2. The next byte
  // is then 'd'.
  ASSERT_TRUE(SkipPackageBytes(installer_.reader, 9));
  EXPECT_EQ(installer_.startup.volume.volume_no, 2);
  EXPECT_EQ(ReadPackageByte(installer_.startup), 'd');
}

// A skip that runs past the next volume's end, or onto an empty one, would read the end of
// the package where the rest of the volume was meant to be: that volume was cut short.
TEST_F(VolumesTest, NextVolumeTooShortForTheSkipIsTheRunTimeErrorNamingIt) {
  struct Case {
    const char* second_volume;
    int32_t skip;
  };
  // 11 needs 1 byte more than volume 1's 10 and meets an empty volume. 14 needs 4 from a 3-byte
  // volume.
  for (const Case& c : {Case{"", 11}, Case{"abc", 14}}) {
    SCOPED_TRACE(c.second_volume);
    // Each case starts again from volume 1, as the one before moved to volume 2.
    installer_.startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
    OpenFirst("0123456789");
    temp_.Write("DATA2.PAK", c.second_volume);
    try {
      SkipPackageBytes(installer_.reader, c.skip);
      ADD_FAILURE() << "no run-time error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), kRtDiskRead);
      EXPECT_EQ(error.file(), "A:\\DATA2.PAK");
    }
  }
}

}  // namespace
}  // namespace korvant
