/*
 * Tests the package writer from end to end. It checks how volume file names are derived from the
 * first name, and how volumes, the catalogue and copied extra files are written into a directory.
 * It also checks the messages given for inputs the writer refuses. The middle test builds the
 * package image first to learn where the second block starts. It then picks a volume size that
 * forces that block into a second volume and compares the catalogue with expected bytes for that
 * split.
 */
#include "pack/writer/package_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "pack/writer/package_image.h"
#include "support/package_bytes.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

using testing::TempDir;

// Reads in binary mode so that CR LF pairs and 0xFE bytes come back unchanged; a file that cannot
// be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PackageWriterTest, VolumeNamesAsTheInstallerLooksForThem) {
  struct Case { const char* first; std::vector<std::string> names; };
  // The expected names show three rules: a trailing 1 is replaced by the volume number, a shorter
  // base gets the number appended, and a full eight-character base has its last character
  // overwritten; the extension, or its absence, is kept.
  for (const Case& c : std::vector<Case>{{"SETUP1.PAK", {"SETUP1.PAK", "SETUP2.PAK", "SETUP3.PAK"}},
                                         {"DATA.PAK", {"DATA.PAK", "DATA2.PAK", "DATA3.PAK"}},
                                         {"ABCDEFGH.PAK", {"ABCDEFGH.PAK", "ABCDEFG2.PAK", "ABCDEFG3.PAK"}},
                                         {"NOEXT", {"NOEXT", "NOEXT2", "NOEXT3"}}}) {
    EXPECT_EQ(VolumeFileNames(c.first, 3), c.names) << c.first;
  }
  // Inputs that are not a DOS 8.3 name give no names at all, even for one volume: empty, a path
  // separator, a base over eight or an extension over three characters, two dots, or a wildcard.
  for (const char* bad : {"", "A\\B.PAK", "ABCDEFGHI.PAK", "A.PAKS", "A.B.C", "*.PAK"}) {
    EXPECT_TRUE(VolumeFileNames(bad, 1).empty()) << bad;
  }
  EXPECT_EQ(CatalogueFileName("SETUP1.PAK"), "SETUP1.CTX");
}

TEST(PackageWriterTest, WritesVolumesCatalogueAndExtraFiles) {
  TempDir source, out;
  // The message file is listed as an extra file; the writer copies it next to the volumes, and its
  // CR LF ending is checked byte for byte.
  source.Write("KORVANT.MSG", "  1 text\r\n");

  PackageModel model;
  model.file_name = "DEMO1.PAK";
  model.extra_files = {source.path() / "KORVANT.MSG"};
  BlockModel& first = model.blocks.emplace_back();
  first.title = "Base";
  first.name = "BASE";
  first.target_dir = "C:\\DEMO";
  first.flags = 0x40;
  first.stream = {PackedFile{"A.TXT", 0x20, 0, std::string(5000, 'a'), std::nullopt}};
  BlockModel& second = model.blocks.emplace_back();
  second.title = "Docs";
  // The braces name the first block; second.name stays empty, so the catalogue below holds the
  // title "Docs" where the name goes.
  second.target_dir = "{BASE}\\DOC";
  second.condition = "BASE";
  second.flags2 = 0x08;
  second.catalogue.title = "Documentation";
  second.catalogue.size_a = 7;
  second.catalogue.reserved = 9;
  second.stream = {PackedFile{"B.TXT", 0x20, 0, "b", std::nullopt}};

  // Volumes too small for the second block to start in the first one.
  PackageImage image;
  std::string error;
  // The image is built here only to learn the second block's offset; WritePackage builds its own
  // image from the same model.
  ASSERT_TRUE(BuildPackageImage(model, image, error));
  int64_t second_block = image.block_offsets[1];
  // second_block + 10 leaves room for the first block and its end mark but not for the whole
  // second header. The other term makes one volume big enough for everything from the second block
  // on, so exactly two volumes result.
  model.volume_size = std::max<int64_t>(second_block + 10, static_cast<int64_t>(image.bytes.size()) - second_block);
  std::vector<fs::path> written;
  ASSERT_TRUE(WritePackage(model, out.path(), error, &written)) << error;
  // written holds the volumes in order, then the catalogue, then the copied extra files.
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[0], out.path() / "DEMO1.PAK");
  EXPECT_EQ(written[1], out.path() / "DEMO2.PAK");
  EXPECT_EQ(written[2], out.path() / "DEMO1.CTX");
  EXPECT_EQ(ReadFile(written[3]), "  1 text\r\n");
  std::string first_volume = ReadFile(written[0]), second_volume = ReadFile(written[1]);
  // The cut falls exactly between blocks: volume 2 opens with the block mark and volume 1 closes
  // with the end mark.
  EXPECT_EQ(second_volume.substr(0, 4), "\xFE\x20\xFE\x20");
  EXPECT_EQ(first_volume.substr(first_volume.size() - 2), "\xFE" "E");

  // The first block's offset in volume 1, the sum of the field sizes before it: 4+4+1+4+1+2+1+1+19
  // = 37.
  const int64_t first_block = 4 + 4 + 1 + 4 + 1 + 2 + 1 + 1 + 19;
  // The second entry's offset is 0 because that block opens volume 2; size_a 7 and reserved 9 pass
  // through unchanged.
  const std::string expected_catalogue =
      Le16(1) + "\x04" "Base"s + "\x04" "BASE"s + "\x07" "C:\\DEMO"s + "\x00"s  // volume, texts
      + "\x40\x00"s + Le32(first_block) + Le32(8192) + "\x00"s + Le32(8192)     // 5000 bytes count as 8192
      + Le16(2) + "\x0D" "Documentation"s + "\x04" "Docs"s                       // the title as name
      + "\x0A" "{BASE}\\DOC"s + "\x04" "BASE"s + "\x00\x08"s + Le32(0) + Le32(7) + "\x09"s + Le32(4096);
  EXPECT_EQ(ReadFile(written[2]), expected_catalogue);
}

TEST(PackageWriterTest, ReportsWhatCannotBeWritten) {
  TempDir out;
  PackageModel model;
  model.blocks.emplace_back();
  std::string error;
  model.file_name = "TOO-LONG-NAME.PAK";
  EXPECT_FALSE(WritePackage(model, out.path(), error));
  EXPECT_NE(error.find("no DOS file name"), std::string::npos) << error;
  model.file_name = "SETUP1.PAK";
  // A 40-byte volume cannot hold the first block's header, and the message names that block.
  model.volume_size = 40;
  EXPECT_FALSE(WritePackage(model, out.path(), error));
  EXPECT_NE(error.find("the header of block 1"), std::string::npos) << error;
  model.volume_size = 0;
  // The output directory does not exist, so the failure is reported as a cannot-write message.
  EXPECT_FALSE(WritePackage(model, out.path() / "missing", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace korvant
