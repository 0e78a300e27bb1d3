/*
 * Tests ReadBlockHeader, which parses one block header from the open package into the installer's
 * block and message state. It also tests DeriveTargetDir and FreeBlockData. Header() lays out the
 * bytes in the order the reader takes them; with newer false it drops the upgrade text, name,
 * condition and second flag byte. The fixture's installer holds the package version that selects
 * the layout, a reader over the package given to OpenPackage, and prompts that record message
 * boxes. The tests cover every field, values that keep the first block's setting, target directory
 * derivation, a wrong block mark, and a header due at a volume end.
 */
#include "package/block_header.h"

#include <gtest/gtest.h>

#include "package/package_header.h"
#include "support/package_fixture.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::Bytes;
using testing::PackedBlob;

// The defaults give a valid header: non-empty title, name, target and condition, zero-count lists,
// empty texts and empty packed blobs.
struct HeaderFields {
  std::string title = "Title", upgrade = "Upgrade", name = "NAME", target = "C:\\PROG";
  std::string condition = "BASE", dir_list = "", command = "";
  uint8_t flags = 0, flags2 = 0;
  std::vector<std::string> additional, upgrade_files, conflict, deletes;
  std::string prompt, done, abort, skip;
  std::string banner_blob = PackedBlob("");
  std::string help_name = "", help_blob = PackedBlob("");
  std::string output_name = "", output_blob = "";
};

// A list is a 16-bit count followed by one counted string per name.
Bytes List(const std::vector<std::string>& names) {
  Bytes list;
  list.Word(static_cast<uint16_t>(names.size()));
  for (const std::string& name : names) list.Counted(name);
  return list;
}

// A raw text is a 16-bit length and the bytes, with no terminator.
Bytes RawText(const std::string& text) { return Bytes().Word(static_cast<uint16_t>(text.size())).Raw(text); }

// A block header laid out byte by byte; `newer` adds the fields of version 3.10.
std::string Header(const HeaderFields& f, bool newer = true) {
  Bytes h;
  // The block mark, then 4321 as the block total.
  h.Byte(0xFE).Byte(0x20).Byte(0xFE).Byte(0x20).Long(4321).Counted(f.title);
  if (newer) h.Counted(f.upgrade).Counted(f.name);
  h.Counted(f.target);
  if (newer) h.Counted(f.condition);
  // After the counted "reserved" text come 30 as the files value, 2048 as the required space, and
  // the flags.
  h.Counted(f.dir_list).Counted(f.command).Counted("reserved").Word(30).Long(2048).Byte(f.flags);
  if (newer) h.Byte(f.flags2);
  // The reader stores this byte as the package's help options.
  h.Byte(0x02);
  h.Raw(List(f.additional)).Raw(List(f.upgrade_files)).Raw(List(f.conflict)).Raw(List(f.deletes));
  h.Raw(RawText(f.prompt)).Raw(RawText(f.done)).Raw(RawText(f.abort)).Raw(RawText(f.skip));
  h.Raw(f.banner_blob).Counted(f.help_name);
  // The help blob follows only when no help file name is given, and the output blob only when an
  // output name is given.
  if (f.help_name.empty()) h.Raw(f.help_blob);
  h.Counted(f.output_name);
  if (!f.output_name.empty()) h.Raw(f.output_blob);
  return h;
}

class BlockHeaderTest : public ::testing::Test, public testing::PackageFixture {
 protected:
  // Defaults to version 3.10 so that Header's newer layout matches what the reader expects.
  BlockHeaderTest() { installer.package.version = {'3', '.', '1', '0'}; }
  const BlockHeader& block() { return installer.block; }
};

TEST_F(BlockHeaderTest, EveryFieldOfANewerHeader) {
  HeaderFields f;
  f.flags = 0x81;
  f.flags2 = 0x05;
  f.dir_list = "DIRS.TXT";
  f.command = "SETUP.BAT /Q";
  f.additional = {"README.TXT"};
  f.upgrade_files = {"|OLD.EXE", "KEY.DAT"};
  f.deletes = {"*.TMP"};
  f.prompt = "Prompt";
  f.done = "Done $";
  f.abort = "Aborted";
  f.skip = "Skipped";
  f.banner_blob = PackedBlob("Banner\rline 2");
  f.help_blob = PackedBlob("Block help");
  f.output_name = "VERYLONGNAME.CFG";
  f.output_blob = PackedBlob("key=value\r\n");
  // The trailing end mark is not consumed: the reader stops two bytes before the end.
  std::string bytes = Header(f) + "\xFE" "E";
  OpenPackage(bytes);
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  EXPECT_EQ(Position(), static_cast<int64_t>(bytes.size()) - 2);
  EXPECT_EQ(block().block_total, 4321);
  EXPECT_EQ(block().block_title, "Title");
  EXPECT_EQ(block().upgrade_text, "Upgrade");
  EXPECT_EQ(block().block_name, "NAME");
  EXPECT_EQ(block().target_dir_spec, "C:\\PROG");
  EXPECT_EQ(block().target_dir, "C:\\PROG");
  EXPECT_EQ(block().block_condition, "BASE");
  EXPECT_EQ(block().dir_list_file, "DIRS.TXT");
  // The _new flags are true when this header supplied the value.
  EXPECT_TRUE(block().dir_list_file_new);
  EXPECT_EQ(installer.startup.external_command, "SETUP.BAT /Q");
  EXPECT_TRUE(block().external_command_new);
  EXPECT_EQ(block().files_value, 30);
  EXPECT_EQ(block().required_space, 2048);
  EXPECT_EQ(block().block_flags, 0x81);
  EXPECT_EQ(block().block_flags2, 0x05);
  EXPECT_EQ(installer.package.help_options, 0x02);
  ASSERT_TRUE(block().additional_files.has_value());
  EXPECT_EQ((*block().upgrade_files)[0], "|OLD.EXE");
  // f.conflict is empty, so its count is 0, and a zero count leaves the list absent just like a
  // negative one.
  EXPECT_FALSE(block().conflict_files.has_value());
  EXPECT_EQ(block().delete_files->size(), 1u);
  EXPECT_EQ(block().dir_prompt_text, "Prompt");
  EXPECT_EQ(installer.messages.block_texts.block_done, "Done $");
  EXPECT_EQ(installer.messages.block_texts.abort, "Aborted");
  EXPECT_EQ(installer.messages.block_texts.skip, "Skipped");
  EXPECT_EQ(block().banner_text, "Banner\rline 2");
  EXPECT_EQ(installer.startup.help_text, "Block help");
  EXPECT_EQ(block().output_file_name, "VERYLONGNAME");  // cut to 12
  EXPECT_EQ(block().output_file_data, "key=value\r\n");

  // FreeBlockData drops the lists and the block texts but keeps the banner.
  FreeBlockData(installer.block, installer.messages.block_texts);
  EXPECT_FALSE(block().additional_files.has_value());
  EXPECT_EQ(installer.messages.block_texts.skip, "");
  EXPECT_EQ(block().banner_text, "Banner\rline 2");  // lives on until a block brings another
}

TEST_F(BlockHeaderTest, OlderLayoutAndNameFallback) {
  HeaderFields f;
  installer.package.version = {'3', '.', '0', '0'};
  f.flags2 = 0x08;  // not in the older layout: never read
  OpenPackage(Header(f, false));
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  // The older layout has no name field, so the name falls back to the title; the upgrade text,
  // condition and second flags stay empty.
  EXPECT_EQ(block().block_name, "Title");
  EXPECT_EQ(block().upgrade_text, "");
  EXPECT_EQ(block().block_condition, "");
  EXPECT_EQ(block().block_flags2, 0);

  installer.package.version = {'3', '.', '1', '0'};
  // An empty name in the newer layout falls back to the title as well.
  f.name = "";
  OpenPackage(Header(f));
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  EXPECT_EQ(block().block_name, "Title");
}

TEST_F(BlockHeaderTest, FirstValuesWinAndEmptyBlobsKeepOldContents) {
  HeaderFields first, second;
  first.dir_list = "FIRST.TXT";
  first.banner_blob = PackedBlob("Banner");
  first.output_name = "OUT.TXT";
  first.output_blob = PackedBlob("data");
  second.dir_list = "SECOND.TXT";
  second.command = "RUN.EXE";
  second.output_name = "OUT.TXT";
  second.output_blob = PackedBlob("");
  OpenPackage(Header(first) + Header(second));
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  // The first header sets the dir list and has no command, so only the dir list is new.
  EXPECT_TRUE(block().dir_list_file_new);
  EXPECT_FALSE(block().external_command_new);
  FreeBlockData(installer.block, installer.messages.block_texts);
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  // The dir list keeps the first value, while the command, empty so far, takes the second header's
  // value; empty banner and output blobs leave the earlier contents.
  EXPECT_EQ(block().dir_list_file, "FIRST.TXT");
  EXPECT_FALSE(block().dir_list_file_new);
  EXPECT_EQ(installer.startup.external_command, "RUN.EXE");
  EXPECT_TRUE(block().external_command_new);
  EXPECT_EQ(block().banner_text, "Banner");
  EXPECT_EQ(block().output_file_data, "data");
}

TEST_F(BlockHeaderTest, TargetDirDerivation) {
  struct Case {
    const char* what;
    std::string model;
    uint8_t flags;
    char default_drive;
    std::string previous;
    bool base_logged;
    std::string expected;
  };
  // A brace reference resolves through the block log, ignoring case. Flag 0x04 swaps in the
  // default drive, or keeps the earlier target when none is set. Flag 0x08 keeps the earlier
  // target unless there is none.
  const Case cases[] = {
      {"reference found", "{base}\\DATA", 0, ' ', "", true, "C:\\PROG\\DATA"},
      {"reference not found", "{BASE}\\DATA", 0, ' ', "", false, "{BASE}\\DATA"},
      {"default drive", "C:\\PROG", 0x04, 'D', "X:\\OLD", false, "D:\\PROG"},
      {"no default drive", "C:\\PROG", 0x04, ' ', "X:\\OLD", false, "X:\\OLD"},
      {"keep the earlier", "C:\\NEW", 0x08, ' ', "C:\\OLD", false, "C:\\OLD"},
      {"keep, first block", "C:\\NEW", 0x08, ' ', "", false, "C:\\NEW"},
      {"plain", "C:\\NEW", 0, ' ', "C:\\OLD", false, "C:\\NEW"},
  };
  for (const Case& c : cases) {
    // Resets the block log so that a block recorded by an earlier case cannot resolve a reference
    // in a later one.
    installer.run.block_log = BlockLog{};
    if (c.base_logged) RecordBlock(*installer.run.block_log, "BASE", "C:\\PROG", true);
    installer.run.default_drive = c.default_drive;
    installer.block.target_dir = c.previous;
    installer.block.target_dir_spec = c.model;
    installer.block.block_flags = c.flags;
    DeriveTargetDir(installer.block, installer.block_log(), installer.run.default_drive);
    EXPECT_EQ(installer.block.target_dir, c.expected) << c.what;
  }
}

TEST_F(BlockHeaderTest, WrongBlockMark) {
  // The second mark word differs by one bit, and the reader fails after a single message box with
  // an OK button.
  OpenPackage("\xFE\x20\xFE\x21rest");
  EXPECT_FALSE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(Cp852ToUtf8(prompts.boxes[0].title), "CHYBA");
  EXPECT_EQ(Cp852ToUtf8(prompts.boxes[0].text), "Chybný začátek bloku - KONEC instalace");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK);
}

TEST_F(BlockHeaderTest, HeaderDueAtTheVolumeEndIsReadFromTheNextVolume) {
  // Reading from offset 2, only 1 to 3 bytes remain, too few for a header, so the reader opens
  // volume 2 instead.
  OpenPackage("\xFE" "E" "xyz");  // 1 to 3 bytes left are ignored
  ASSERT_TRUE(installer.startup.package_file.Seek(2));
  temp.Write("DATA2.PAK", Header(HeaderFields{}));
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  EXPECT_EQ(installer.startup.volume.volume_no, 2);
  EXPECT_TRUE(prompts.boxes.empty());

  std::filesystem::remove(temp.path() / "DATA2.PAK");
  // Volume 1 of DATA1.PAK on A:, with an empty package and no DATA2.PAK to move on to.
  installer.startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
  OpenPackage("");
  EXPECT_FALSE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));  // no next volume: the user gives up
}

TEST_F(BlockHeaderTest, ListsWithNegativeCountsAreAbsentAndNamesAreCut) {
  HeaderFields f;
  std::string bytes = Header(f);
  // Patch the additional-files count to -1 (0xFFFF) in place.
  std::size_t lists = bytes.size() - (2 * 4 + 2 * 4) - 2 - 1 - 2 - 1;
  bytes[lists] = '\xFF';
  bytes[lists + 1] = '\xFF';
  OpenPackage(bytes);
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  EXPECT_FALSE(block().additional_files.has_value());

  f.additional = {std::string(100, 'n')};
  OpenPackage(Header(f));
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  // A 100-character name in a list is cut to 79 characters.
  EXPECT_EQ((*block().additional_files)[0].size(), 79u);
}

}  // namespace
}  // namespace korvant
