/*
 * Tests that LoadBlockCatalogue reads the catalogue file SETUP1.CTX from drive A: and turns each
 * packed record into a CatalogueEntry. Records are built by Record with the byte builder and
 * written into a temporary directory that is mapped as A:. They are then loaded through
 * DosServices using the StartupState's volume naming. The cases check field values and the hidden
 * fixed size total. They also check string length caps, an empty or missing file, records cut
 * short (which end in a FatalError) and the 255-entry limit.
 */
#include "startup/block_catalogue.h"

#include <gtest/gtest.h>

#include "dos/dos_services.h"
#include "dos/fatal_error.h"
#include "startup/startup_state.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

using testing::Bytes;

// Lays out one record in the order the loader reads it: a 16-bit volume, four Counted strings, two
// flag bytes, 32-bit position and size_a, a zero byte, then the 32-bit size.
Bytes Record(uint16_t volume, std::string title, std::string name, std::string dir, std::string condition,
             uint8_t flags, uint8_t flags2, int32_t position, int32_t size_a, int32_t size) {
  Bytes record;
  record.Word(volume).Counted(title).Counted(name).Counted(dir).Counted(condition);
  record.Byte(flags).Byte(flags2).Long(position).Long(size_a).Byte(0).Long(size);
  return record;
}

class BlockCatalogueTest : public ::testing::Test {
 protected:
  // The volume sits on A: with base SETUP1, which is why the files below are named SETUP1.CTX.
  BlockCatalogueTest() : dos_(MakeDrives()) { state_.volume = VolumeNaming{"A:", "SETUP1", "PAK", 1}; }
  DriveMap MakeDrives() {
    DriveMap drives;
    drives.Map('A', temp_.path());
    return drives;
  }
  // temp_ must stay declared before dos_: members are built in declaration order, and MakeDrives
  // runs while dos_ is built and reads temp_.path().
  testing::TempDir temp_;
  DosServices dos_;
  StartupState state_;
};

TEST_F(BlockCatalogueTest, RecordsAndHiddenFixedSize) {
  // The second record is checked field by field. Both it and the third have flags 0x30, and their
  // size_a values give the expected hidden_fixed_size: 300 + 200 = 500. The first record's size_a
  // is 0.
  std::string file = Record(1, "Program", "BASE", "C:\\PROG", "", 0, 0, 123, 0, 5000).str() +
                     Record(2, "Pomocne", "HELPER", "{BASE}\\HLP", "BASE", 0x30, 0x04, 7, 300, 40).str() +
                     Record(2, "Dalsi", "MORE", "C:\\X", "", 0x30, 0, 9, 200, 1).str();
  // The name is written in lower case and still found, so the drive lookup matches file names
  // without regard to case.
  temp_.Write("setup1.ctx", file);
  auto catalogue = LoadBlockCatalogue(dos_, state_);
  ASSERT_TRUE(catalogue.has_value());
  ASSERT_EQ(catalogue->entries.size(), 3u);
  const CatalogueEntry& helper = catalogue->entries[1];
  EXPECT_EQ(helper.volume, 2);
  EXPECT_EQ(helper.title, "Pomocne");
  EXPECT_EQ(helper.name, "HELPER");
  EXPECT_EQ(helper.default_dir, "{BASE}\\HLP");
  EXPECT_EQ(helper.condition, "BASE");
  EXPECT_EQ(helper.flags, 0x30);
  EXPECT_EQ(helper.flags2, 0x04);
  EXPECT_EQ(helper.position, 7);
  EXPECT_EQ(helper.size_a, 300);
  EXPECT_EQ(helper.size, 40);
  // value and dir are not in the record bytes; the loader fills them with 1 and an empty string.
  EXPECT_EQ(helper.value, 1);
  EXPECT_EQ(helper.dir, "");
  EXPECT_EQ(catalogue->hidden_fixed_size, 500);
}

TEST_F(BlockCatalogueTest, CapacitiesCutShortRecordsAndMissingFile) {
  // Before any file is written, the load gives no catalogue rather than throwing.
  EXPECT_FALSE(LoadBlockCatalogue(dos_, state_).has_value());

  std::string long_title(100, 'T');
  // A 100-byte title and a 90-byte default dir are cut to 67 bytes, while a 255-byte name is kept
  // whole.
  std::string file = Record(1, long_title, std::string(255, 'N'), std::string(90, 'D'), "", 0, 0, 0, 0, 1);
  temp_.Write("SETUP1.CTX", file);
  auto catalogue = LoadBlockCatalogue(dos_, state_);
  ASSERT_TRUE(catalogue.has_value());
  ASSERT_EQ(catalogue->entries.size(), 1u);
  EXPECT_EQ(catalogue->entries[0].title.size(), 67u);
  EXPECT_EQ(catalogue->entries[0].name.size(), 255u);
  EXPECT_EQ(catalogue->entries[0].default_dir.size(), 67u);

  // An empty file is a present catalogue with no entries, unlike a missing one.
  temp_.Write("SETUP1.CTX", "");
  EXPECT_TRUE(LoadBlockCatalogue(dos_, state_)->entries.empty());

  // A record cut short anywhere, even in its last field, is a read past the end.
  std::string whole = Record(1, "Cut", "X", "C:\\", "", 0, 0, 0, 0, 1).str();
  // Each cut is appended after one whole record: 1 byte, 10 bytes and one byte short of the full
  // record. Every one must throw kRtDiskRead with the file name in the error.
  for (std::size_t cut : {std::size_t{1}, std::size_t{10}, whole.size() - 1}) {
    temp_.Write("SETUP1.CTX", file + whole.substr(0, cut));
    try {
      LoadBlockCatalogue(dos_, state_);
      ADD_FAILURE() << "no run-time error for a record cut to " << cut << " bytes";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), kRtDiskRead);
      EXPECT_NE(error.file().find("SETUP1.CTX"), std::string::npos) << error.file();
    }
  }
}

TEST_F(BlockCatalogueTest, AtMost255Entries) {
  std::string file;
  // 300 records are written, but loading stops at 255 without an error.
  for (int i = 0; i < 300; ++i) file += Record(1, "T", "N", "", "", 0, 0, 0, 0, 1);
  temp_.Write("SETUP1.CTX", file);
  EXPECT_EQ(LoadBlockCatalogue(dos_, state_)->entries.size(), 255u);
}

}  // namespace
}  // namespace korvant
