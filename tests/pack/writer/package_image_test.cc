#include "pack/writer/package_image.h"

#include <gtest/gtest.h>

#include "support/package_bytes.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

using namespace std::string_literals;

std::string Image(const PackageModel& model) {
  PackageImage image;
  std::string error;
  EXPECT_TRUE(BuildPackageImage(model, image, error)) << error;
  return image.bytes;
}

const std::string kEmptyPackageHeader =
    "3.10"s + Le32(0) + "\x00"s    // version, overall total, font kind 0: no font follows
    + Le32(0)                      // no background picture
    + "\x00"s + Le16(0)            // help name empty, then a help blob of size 0
    + "\x00\x00"s                  // help options, auto start
    + std::string(19, '\0');

TEST(PackageImageTest, TheSmallestPackageByteForByte) {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "T";
  block.target_dir = "C:\\X";
  const std::string expected = kEmptyPackageHeader +
      "\xFE\x20\xFE\x20"s + Le32(0)    // block mark, block total
      + "\x01T"s                       // title
      + "\x00\x00"s                    // upgrade text, name
      + "\x04" "C:\\X"s                // target directory
      + "\x00\x00\x00\x00"s            // condition, list file, external command, reserved
      + Le16(0) + Le32(0)              // FILES value, required space
      + "\x00\x00\x00"s                // flags, flags 2, help options
      + std::string(8, '\0')           // four absent string lists
      + std::string(8, '\0')           // four empty raw texts
      + Le16(0)                        // banner: size 0
      + "\x00"s + Le16(0)              // help name empty, help blob of size 0
      + "\x00"s;                       // no output file; the last block ends with the package
  EXPECT_EQ(Image(model), expected);

  // The older layout has no upgrade text, name, condition or second flag byte.
  model.version = "3.00";
  const std::string older = "3.00"s + kEmptyPackageHeader.substr(4) +
      "\xFE\x20\xFE\x20"s + Le32(0) + "\x01T"s + "\x04" "C:\\X"s + "\x00\x00\x00"s + Le16(0) +
      Le32(0) + "\x00\x00"s + std::string(16, '\0') + Le16(0) + "\x00"s + Le16(0) + "\x00"s;
  EXPECT_EQ(Image(model), older);
}

TEST(PackageImageTest, EveryHeaderFieldInItsPlace) {
  PackageModel model;
  model.overall_total = 123456;
  model.font_kind = 3;
  model.font = std::string(7680, '\x18');
  model.background = std::string(kBackgroundPictureSize, '\x1F');
  model.help = {"", "General help\rsecond line"};
  model.help_options = 2;
  model.auto_start = 1;
  BlockModel& block = model.blocks.emplace_back();
  block.block_total = 999;
  block.title = "Z\xA0klad";  // "Základ"
  block.upgrade_text = "upgrade";
  block.name = "BASE";
  block.target_dir = "C:\\DEMO";
  block.condition = "NOT OLD";
  block.dir_list_file = "DIRS.LST";
  block.external_command = "SETUP.BAT";
  block.reserved = "r";
  block.files_value = 40;
  block.required_space = 2048;
  block.flags = 0x84;
  block.flags2 = 0x05;
  block.help_options = 2;
  block.additional_files = {"README.TXT", "SUB\\A.TXT"};
  block.upgrade_files = {"|OLD.EXE"};
  block.conflict_files = {"BAD.EXE"};
  block.delete_files = {"*.TMP", "X?.BAK"};
  block.dir_prompt_text = "prompt";
  block.block_done_text = "done";
  block.abort_text = "abort";
  block.skip_text = "skip";
  block.banner = "Banner\rtext";
  block.help = {"BLOCK.HLP", "never written: the name says where the text is"};
  block.output_file_name = "RUN.BAT";
  block.output_file_data = "CALL $1\r\n";

  const std::string bytes = Image(model);
  ByteCursor c(bytes);
  EXPECT_EQ(c.Bytes(4), "3.10");
  EXPECT_EQ(c.Long(), 123456);
  EXPECT_EQ(c.Byte(), 3);
  EXPECT_EQ(c.PackedBlob(), model.font);
  EXPECT_EQ(c.CompressedItem(kBackgroundPictureSize), model.background);
  EXPECT_EQ(c.Counted(), "");
  EXPECT_EQ(c.PackedBlob(), model.help.text);
  EXPECT_EQ(c.Byte(), 2);
  EXPECT_EQ(c.Byte(), 1);
  EXPECT_EQ(c.Bytes(19), std::string(19, '\0'));

  EXPECT_EQ(c.Bytes(4), "\xFE\x20\xFE\x20");
  EXPECT_EQ(c.Long(), 999);
  for (const char* text : {"Z\xA0klad", "upgrade", "BASE", "C:\\DEMO", "NOT OLD", "DIRS.LST", "SETUP.BAT", "r"}) {
    EXPECT_EQ(c.Counted(), text);
  }
  EXPECT_EQ(c.Word(), 40);
  EXPECT_EQ(c.Long(), 2048);
  EXPECT_EQ(c.Byte(), 0x84);
  EXPECT_EQ(c.Byte(), 0x05);
  EXPECT_EQ(c.Byte(), 2);
  EXPECT_EQ(c.StringList(), block.additional_files);
  EXPECT_EQ(c.StringList(), block.upgrade_files);
  EXPECT_EQ(c.StringList(), block.conflict_files);
  EXPECT_EQ(c.StringList(), block.delete_files);
  for (const char* text : {"prompt", "done", "abort", "skip"}) EXPECT_EQ(c.RawText(), text);
  EXPECT_EQ(c.PackedBlob(), block.banner);
  EXPECT_EQ(c.Counted(), "BLOCK.HLP");  // no blob follows a help name
  EXPECT_EQ(c.Counted(), "RUN.BAT");
  EXPECT_EQ(c.PackedBlob(), block.output_file_data);
  EXPECT_TRUE(c.at_end());
  EXPECT_FALSE(c.failed());
}

TEST(PackageImageTest, CommandStreamsFilesPatchesAndTotals) {
  PackageModel model;
  BlockModel& first = model.blocks.emplace_back();
  first.title = "A";
  first.stream = {EnterSubdir{"SUB"},
                  PackedFile{"BIG.DAT", 0x21, 0x58A16000, std::string(8192, 'b'), FilePatch{2, "xyz"}},
                  LeaveSubdir{}, PackedFile{"E", 0x20, 0x12345678, "", std::nullopt}};
  BlockModel& second = model.blocks.emplace_back();
  second.title = "B";
  second.stream = {RawStreamBytes{"\xFE" "X"}};

  PackageImage image;
  std::string error;
  ASSERT_TRUE(BuildPackageImage(model, image, error)) << error;
  ByteCursor c(image.bytes);
  c.Bytes(4);
  // 8192 bytes count as 12288 and the empty file as 4096.
  EXPECT_EQ(c.Long(), 12288 + 4096);
  EXPECT_EQ(image.block_sizes, (std::vector<int32_t>{12288 + 4096, 0}));
  c.Bytes(kEmptyPackageHeader.size() - 8);
  EXPECT_EQ(c.offset(), static_cast<std::size_t>(image.block_offsets[0]));
  c.Bytes(4);
  EXPECT_EQ(c.Long(), 8192);  // the block total is the plain sum of the lengths
  c.Bytes(40);  // the rest of a 48-byte header whose only text is the one-letter title

  EXPECT_EQ(c.Bytes(2), "\xFE" "S");
  EXPECT_EQ(c.Counted(), "SUB");
  EXPECT_EQ(c.Bytes(2), "\xFE" "F");
  EXPECT_EQ(c.Bytes(9), "\x21"s + Le32(0x58A16000) + Le32(8192));
  EXPECT_EQ(c.Bytes(13), "\x07" "BIG.DAT\0\0\0\0\0"s);
  EXPECT_EQ(c.CompressedItem(8192), std::string(8192, 'b'));
  EXPECT_EQ(c.Bytes(2 + 4 + 2 + 3), "\xFE" "I"s + Le32(2) + Le16(3) + "xyz");
  EXPECT_EQ(c.Bytes(2), "\xFE" "N");
  EXPECT_EQ(c.Bytes(2 + 9 + 13), "\xFE" "F\x20"s + Le32(0x12345678) + Le32(0) + "\x01" "E" + std::string(11, '\0'));
  EXPECT_EQ(c.Long(), 0);  // an empty file has an empty stream
  EXPECT_EQ(c.Bytes(2), "\xFE" "E");
  EXPECT_EQ(c.offset(), static_cast<std::size_t>(image.block_offsets[1]));
  c.Bytes(48);
  EXPECT_EQ(c.Bytes(2), "\xFE" "X");
  EXPECT_TRUE(c.at_end());
}

TEST(PackageImageTest, TheNumberOfCompressingThreadsChangesNoByte) {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "A";
  // Files of different sizes and kinds, more of them than threads, and two with the same
  // contents.
  for (int k = 0; k < 9; ++k) {
    std::string data;
    for (int i = 0; i < 3000 * k; ++i) data += static_cast<char>((i * (k + 3)) % (k % 2 == 0 ? 7 : 251));
    block.stream.push_back(PackedFile{"F" + std::to_string(k), 0x20, 0, data, std::nullopt});
  }
  block.stream.push_back(PackedFile{"SAME", 0x20, 0, std::get<PackedFile>(block.stream[5]).data, std::nullopt});
  std::string error;
  PackageImage one;
  ASSERT_TRUE(BuildPackageImage(model, one, error, nullptr, {EncoderOptions{}, 1})) << error;
  for (unsigned threads : {2u, 3u, 16u}) {
    PackageImage many;
    ASSERT_TRUE(BuildPackageImage(model, many, error, nullptr, {EncoderOptions{}, threads})) << error;
    EXPECT_EQ(many.bytes, one.bytes) << threads << " threads";
  }
  PackageImage fast;
  ASSERT_TRUE(BuildPackageImage(model, fast, error, nullptr, {kFastEncoderOptions, 2})) << error;
  ByteCursor c(fast.bytes);
  c.Bytes(kEmptyPackageHeader.size() + 48);
  for (int k = 0; k < 9; ++k) {
    const std::string& data = std::get<PackedFile>(block.stream[static_cast<std::size_t>(k)]).data;
    c.Bytes(2 + 9 + 13);
    EXPECT_EQ(c.CompressedItem(static_cast<int32_t>(data.size())), data) << "file " << k << ", fast";
  }
}

// Host files are read in pieces while they are compressed: the image is the one of the same
// bytes held in memory, for files larger than one piece too, and with streams that waited in
// the temporary file; a file whose length changed since it was listed fails with its name.
TEST(PackageImageTest, FilesReadFromTheHostWhileCompressed) {
  testing::TempDir temp;
  PackageModel held;
  BlockModel& block = held.blocks.emplace_back();
  block.title = "A";
  // The largest codes to more than one piece of what waits in the temporary file.
  for (std::size_t size : {std::size_t{0}, std::size_t{5000}, std::size_t{400000}}) {
    std::string data;
    for (std::size_t i = 0; i < size; ++i) data += static_cast<char>(i * i / 7 + i / 1000 + (i > 100000 ? i * 2654435761u >> 24 : 0));
    block.stream.push_back(PackedFile{"F" + std::to_string(size), 0x20, 0, data, std::nullopt});
  }
  PackageModel streamed = held;
  for (StreamCommand& command : streamed.blocks[0].stream) {
    auto& file = std::get<PackedFile>(command);
    file.source = temp.Write(file.name, file.data);
    file.source_length = static_cast<int64_t>(file.data.size());
    file.data.clear();
  }
  std::string error;
  for (const EncoderOptions& options : {EncoderOptions{}, kFastEncoderOptions}) {
    PackageImage expected, image;
    ASSERT_TRUE(BuildPackageImage(held, expected, error, nullptr, {options, 2})) << error;
    ASSERT_TRUE(BuildPackageImage(streamed, image, error, nullptr, {options, 2})) << error;
    EXPECT_EQ(image.bytes, expected.bytes);
  }

  PackedFile& changed = std::get<PackedFile>(streamed.blocks[0].stream[1]);
  for (int64_t listed : {changed.source_length - 1, changed.source_length + 1}) {
    changed.source_length = listed;
    PackageImage image;
    EXPECT_FALSE(BuildPackageImage(streamed, image, error, nullptr, {EncoderOptions{}, 2}));
    EXPECT_EQ(error, changed.source.string() + " changed its length while it was packed");
  }
  std::filesystem::remove(changed.source);
  PackageImage image;
  EXPECT_FALSE(BuildPackageImage(streamed, image, error));
  EXPECT_EQ(error, changed.source.string() + " cannot be read");
}

TEST(PackageImageTest, RefusesWhatTheLayoutCannotHold) {
  struct Case { const char* what; void (*change)(PackageModel&); const char* message; };
  const std::vector<Case> cases = {
      {"short version", [](PackageModel& s) { s.version = "3.1"; }, "version must have 4"},
      {"long title", [](PackageModel& s) { s.blocks[0].title = std::string(256, 'a'); }, "block 1: title is longer than 255"},
      {"long file name", [](PackageModel& s) { PackedFile file; file.name = "ABCDEFGHI.TXT"; s.blocks[0].stream = {file}; }, "longer than 12"},
      {"long raw text", [](PackageModel& s) { s.blocks[0].skip_text = std::string(70000, 'a'); }, "skip text is longer than 65535"},
      {"long blob", [](PackageModel& s) { s.blocks[0].banner = std::string(70000, 'a'); }, "banner is longer than 65535"},
      {"picture size", [](PackageModel& s) { s.background = "x"; }, "background picture must have 3680"},
      {"patch past its file's end", [](PackageModel& s) { s.blocks[0].stream = {PackedFile{"A.TXT", 0x20, 0, "abc", FilePatch{4, "x"}}}; }, "begins at offset 4, past the end of the file (3 bytes)"},
      {"new field in an old package", [](PackageModel& s) { s.version = "3.00"; s.blocks[0].name = "N"; }, "need version 3.10"},
  };
  for (const Case& c : cases) {
    PackageModel model;
    model.blocks.emplace_back();
    c.change(model);
    PackageImage image;
    std::string error;
    EXPECT_FALSE(BuildPackageImage(model, image, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace korvant
