/*
 * Tests korvant-pack list on packages written from models: the header, each block's fields, and
 * its files with sizes, attributes and time stamps. It also covers texts with control bytes and
 * the message catalogue beside the package. Each expected piece only has to occur somewhere in the
 * output. NthItem uses the package image's skipped ranges to find the compressed sizes the listing
 * must show.
 */
#include "pack/commands/pack_list.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "pack/written_package.h"

namespace korvant {
namespace {

using testing::Contains;
using testing::MixedPackage;
using testing::RunList;
using testing::TempDir;
using testing::WriteTestPackage;

// The item of the n-th file of the package (in stream order): where its length field is
// and how many compressed bytes follow it.
struct ItemBytes {
  int64_t length_field;
  int64_t packed;
};
// Ranges whose description starts with "the patch" are passed over (rfind at 0 is a prefix test),
// and the rest are counted as file items in stream order. The length field is the 4 bytes just
// before a range, so a range 100..250 gives field 96 and 150 packed bytes.
ItemBytes NthItem(const PackageImage& image, std::size_t n) {
  std::size_t seen = 0;
  for (const PackageImage::SkippedRange& range : image.skipped_ranges) {
    if (range.what.rfind("the patch", 0) == 0) continue;
    if (seen++ == n) return {range.begin - 4, range.end - range.begin};
  }
  // Returns zeros after recording the failure, so the caller goes on and reports its own
  // mismatches too.
  ADD_FAILURE() << "no item " << n;
  return {};
}

TEST(PackListTest, BlocksAndFilesAcrossVolumes) {
  TempDir temp;
  testing::WrittenPackage package = WriteTestPackage(MixedPackage(), temp.path());
  ASSERT_EQ(package.volumes.size(), 3u);
  testing::CommandRun run = RunList(package.volumes[0]);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");

  // Turns the n-th item's compressed size into the text the listing must contain.
  auto packed = [&](std::size_t n) { return std::to_string(NthItem(package.image, n).packed); };
  const std::string expected_lines[] = {
      "package header\n  version: \"3.10\"\n",
      "  help: none from here on (\"^\")\n",
      "block 1 at " + package.PlaceOf(package.image.block_offsets[0]) + "\n  title: \"Základní program\"\n  name: \"ZAKLAD\"\n",
      "  target dir: \"C:\\PROG\"\n",
      "  flags: 0x80\n",
      "  files:\n    README.TXT  16 bytes (packed " + packed(0) + ")  0x20 A  1996-04-01 12:00:00\n"
      "    DATA\\  (subdirectory)\n"
      "    DATA\\BIG.DAT  5000 bytes (packed " + packed(1) + ")  0x21 RA  1996-04-01 12:00:02\n"
      "    DATA\\DEEP\\  (subdirectory)\n"
      "    DATA\\DEEP\\C.DAT  3 bytes (packed " + packed(2) + ")  0x20 A  1996-04-01 12:00:00\n"
      "      patch at offset 2: 3 bytes\n"
      "    LAST.TXT  4 bytes (packed " + packed(3) + ")  0x20 A  1996-04-01 12:00:00\n"
      "      patch at offset 0: 1 bytes\n"
      "  end of block (another block follows)\n",
      "block 2 at " + package.PlaceOf(package.image.block_offsets[1]) + "\n",
      "  target dir: \"{ZAKLAD}\\DOC\"\n",
      "  end of block and package\nend of package at " +
          package.PlaceOf(static_cast<int64_t>(package.image.bytes.size())) + ": 2 blocks, 5 files, 8023 bytes\n",
  };
  for (const std::string& lines : expected_lines) EXPECT_TRUE(Contains(run.out, lines));
  // The second block begins in the second volume, so its place must name that volume.
  EXPECT_TRUE(Contains(package.PlaceOf(package.image.block_offsets[1]), "volume 2"));
}

TEST(PackListTest, OlderPackageHasNoNewerFields) {
  TempDir temp;
  PackageModel model;
  model.version = "3.00";
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.target_dir = "C:\\PROG";
  block.stream = {PackedFile{"A.TXT", 0x20, 0, "a", std::nullopt}};
  testing::WrittenPackage package = WriteTestPackage(model, temp.path());
  testing::CommandRun run = RunList(package.volumes[0]);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // With version "3.00" the listing shows the block's name as its title and the flags as 0x00.
  EXPECT_TRUE(Contains(run.out, "  version: \"3.00\"\n"));
  EXPECT_TRUE(Contains(run.out, "  title: \"Program\"\n  name: \"Program\"\n  target dir: \"C:\\PROG\"\n"
                                 "  dir list file"));
  EXPECT_TRUE(Contains(run.out, "  flags: 0x00\n  help options"));
  EXPECT_TRUE(Contains(run.out, "    A.TXT  1 bytes"));
}

TEST(PackListTest, TextsShowTheirLinesAndControlBytes) {
  TempDir temp;
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "T";
  block.banner = "\x11 P\xFD\xA1klady \x11\rsecond line";  // "Příklady" with colour codes
  block.skip_text = "|skipped";
  block.additional_files = {"CTIMNE.TXT", "LICENCE.TXT"};
  block.output_file_name = "SPUSTIT.BAT";
  block.output_file_data = "@ECHO OFF\r\nCD $1\r\n";
  testing::CommandRun run = RunList(WriteTestPackage(model, temp.path()).volumes[0]);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The banner is 24 bytes: 12 before the \r and 11 after it, plus the \r itself. Control bytes
  // show as \x escapes, and the \r starts a new "| " line.
  EXPECT_TRUE(Contains(run.out, "  banner: 24 bytes\n    | \\x11 Příklady \\x11\n    | second line\n"));
  EXPECT_TRUE(Contains(run.out, "  skip text: 8 bytes\n    | |skipped\n"));
  EXPECT_TRUE(Contains(run.out, "  additional files: \"CTIMNE.TXT\", \"LICENCE.TXT\"\n"));
  // "@ECHO OFF\r\n" is 11 bytes and "CD $1\r\n" is 7, giving 18; each CRLF ends a listed line.
  EXPECT_TRUE(Contains(run.out, "  output file \"SPUSTIT.BAT\": 18 bytes\n    | @ECHO OFF\n    | CD $1\n"));
  // No upgrade files were set, so the listing shows "none".
  EXPECT_TRUE(Contains(run.out, "  upgrade files: none\n"));
}

// The message catalogue beside the package is listed as the installer reads it: the shipped
// English one with the package's own messages merged over it.
TEST(PackListTest, TheMessageCatalogueBesideThePackage) {
  TempDir temp;
  PackageModel model;
  model.blocks.emplace_back().title = "T";
  model.message_language = "english";
  model.messages = {{101, "|Thank you, \xA0 bient\x93t."}};
  testing::CommandRun run = RunList(WriteTestPackage(model, temp.path()).volumes[0]);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The count is for the merged catalogue, the shipped English messages with message 101 laid over
  // them.
  EXPECT_TRUE(Contains(run.out, "message catalogue KORVANT.MSG: 83 messages\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "  17: \"Installation overview\"\n"));
  EXPECT_TRUE(Contains(run.out, "  101: \"|Thank you, á bientôt.\"\n"));
  model.message_language.clear();
  model.messages.clear();
  // A fresh directory, so no catalogue left from the first package can be listed.
  TempDir without;
  run = RunList(WriteTestPackage(model, without.path()).volumes[0]);
  EXPECT_FALSE(Contains(run.out, "message catalogue"));
}

}  // namespace
}  // namespace korvant
