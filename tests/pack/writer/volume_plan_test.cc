/*
 * Tests PlanVolumes, which picks where each volume ends in a package image for a given volume
 * size. It also tests LocateOffset, which maps an image offset to a volume and an offset within
 * it. The helpers build a model and its image, then read skipped_ranges, the spans of compressed
 * or patch bytes where a cut may fall. The tests fix the cut rules. A block whose header does not
 * fit moves to the next volume. A cut may fall inside data, but not at its last byte or in the
 * length and record before it. No file may span three volumes.
 */
#include "pack/writer/volume_plan.h"

#include <gtest/gtest.h>

#include <random>

#include "pack/writer/catalogue_builder.h"
#include "support/package_bytes.h"

namespace korvant {
namespace {

// A seeded Mersenne Twister keeps runs repeatable while giving bytes that hardly compress, so
// compressed sizes stay close to input sizes.
std::string Noise(std::size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// Attribute 0x20 and time 0 are fixed; only the name, data and patch vary between files.
PackedFile File(std::string name, std::string data, std::optional<FilePatch> patch = std::nullopt) {
  return PackedFile{std::move(name), 0x20, 0, std::move(data), std::move(patch)};
}

// Two blocks, each with one file of incompressible bytes.
PackageModel TwoBlocks() {
  PackageModel model;
  for (const char* title : {"A", "B"}) {
    BlockModel& block = model.blocks.emplace_back();
    block.title = title;
    // Each block's noise is seeded with its title's first character, so the two blocks hold
    // different bytes.
    block.stream = {File(std::string(title) + ".DAT", Noise(2000, title[0]))};
  }
  return model;
}

PackageImage Build(const PackageModel& model) {
  PackageImage image;
  std::string error;
  // EXPECT rather than ASSERT because the helper returns a value; on failure the test goes on with
  // whatever image was built.
  EXPECT_TRUE(BuildPackageImage(model, image, error)) << error;
  return image;
}

// Where the compressed bytes of the first file begin and end.
std::pair<int64_t, int64_t> FirstItem(const PackageImage& image) { return {image.skipped_ranges[0].begin, image.skipped_ranges[0].end}; }

std::vector<int64_t> Plan(const PackageImage& image, int64_t size) {
  std::vector<int64_t> ends;
  std::string error;
  // Each entry in ends is the image offset just past a volume's last byte, so the last entry
  // equals the image size.
  EXPECT_TRUE(PlanVolumes(image, size, ends, error)) << error;
  return ends;
}

TEST(VolumePlanTest, CutsRightAfterTheEndMarkWhenTheNextHeaderDoesNotFit) {
  PackageImage image = Build(TwoBlocks());
  int64_t second = image.block_offsets[1];
  int64_t size = static_cast<int64_t>(image.bytes.size());
  // As in the writer test, the first term leaves no room for block B's header in volume 1, and the
  // second term fits the rest into volume 2.
  std::vector<int64_t> ends = Plan(image, std::max(second + 20, size - second));
  ASSERT_EQ(ends, (std::vector<int64_t>{second, size}));
  // The two bytes before the cut are block A's end mark and the four after it are block B's mark.
  EXPECT_EQ(image.bytes.substr(static_cast<std::size_t>(second) - 2, 6), "\xFE" "E\xFE\x20\xFE\x20");

  // The catalogue finds the second block at the start of the second volume.
  std::string catalogue, error;
  ASSERT_TRUE(BuildCatalogue(TwoBlocks(), image, ends, catalogue, error)) << error;
  ByteCursor c(catalogue);
  EXPECT_EQ(c.Word(), 1);
  c.Bytes(2 + 2 + 1 + 1 + 2);  // "A", "A", "", "", the flags
  // Volume 1 starts at image offset 0, so the block's offset in it equals its image offset.
  EXPECT_EQ(c.Long(), image.block_offsets[0]);
  // Skips the size, the single byte and the second size that follow the offset, 4 + 1 + 4 bytes.
  c.Bytes(9);
  EXPECT_EQ(c.Word(), 2);
  c.Bytes(2 + 2 + 1 + 1 + 2);
  // Block B opens volume 2, so its offset within that volume is 0.
  EXPECT_EQ(c.Long(), 0);
}

TEST(VolumePlanTest, CutsInsideCompressedBytesButNeverAtTheirEnd) {
  PackageModel model;
  model.blocks.emplace_back().stream = {File("A.DAT", Noise(1500, 1)), File("B.DAT", "b")};
  PackageImage image = Build(model);
  auto [begin, end] = FirstItem(image);
  // A size 1000 bytes past the first compressed byte lands inside the data, and the cut is taken
  // there as it stands.
  EXPECT_EQ(Plan(image, begin + 1000)[0], begin + 1000);
  // A volume ending with the last compressed byte would end the package for the installer.
  EXPECT_EQ(Plan(image, end)[0], end - 1);
  // Nor before the first compressed byte, in the length or in the file record.
  std::vector<int64_t> ends;
  std::string error;
  // A size equal to begin leaves no compressed byte in volume 1, so no cut point exists; the error
  // names the volume, the file and its block.
  EXPECT_FALSE(PlanVolumes(image, begin, ends, error));
  EXPECT_NE(error.find("volume 1 cannot end within"), std::string::npos) << error;
  EXPECT_NE(error.find("file A.DAT of block 1"), std::string::npos) << error;
}

TEST(VolumePlanTest, CutsAfterThePatchMarkAndInsideThePatchBytes) {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.stream = {File("P.DAT", "x", FilePatch{0, "abcdef"}), File("Q.DAT", "y")};
  PackageImage image = Build(model);
  int64_t patch_bytes = image.skipped_ranges[1].begin;  // after FE 'I', offset and count
  // The offset and count between the mark and the patch bytes take 6 bytes, so after_mark lies
  // just past FE 'I'.
  int64_t after_mark = patch_bytes - 6;
  EXPECT_EQ(image.bytes.substr(static_cast<std::size_t>(after_mark) - 2, 2), "\xFE" "I");
  // A size reaching into the offset or count moves the cut back to just after the mark.
  EXPECT_EQ(Plan(image, after_mark + 5)[0], after_mark);  // not inside offset or count
  EXPECT_EQ(Plan(image, patch_bytes + 3)[0], patch_bytes + 3);
  // As with compressed bytes, a cut at the last patch byte moves back by one.
  EXPECT_EQ(Plan(image, patch_bytes + 6)[0], patch_bytes + 5);  // one patch byte stays behind
}

// Checks that every volume is non-empty and within the size, that volumes are contiguous, and that
// together they cover the image.
TEST(VolumePlanTest, EveryVolumeWithinItsSizeAndTheWholeCovered) {
  PackageModel model = TwoBlocks();
  model.blocks[1].stream.push_back(File("C.DAT", Noise(2000, 3)));
  PackageImage image = Build(model);
  std::vector<int64_t> ends = Plan(image, 2500);
  int64_t start = 0;
  for (int64_t end : ends) {
    EXPECT_GT(end, start);
    EXPECT_LE(end - start, 2500);
    start = end;
  }
  EXPECT_EQ(start, static_cast<int64_t>(image.bytes.size()));
  // About 6000 hardly compressible bytes in 2500-byte volumes need at least three volumes.
  EXPECT_GE(ends.size(), 3u);
}

TEST(VolumePlanTest, RefusesAFileWhoseBytesWouldSpanThreeVolumes) {
  PackageModel model;
  model.blocks.emplace_back().stream = {File("BIG.DAT", Noise(5000, 9))};
  PackageImage image = Build(model);
  std::vector<int64_t> ends;
  std::string error;
  // About 5000 compressed bytes cannot fit in two 2000-byte volumes, so the plan fails instead of
  // letting one file cross two volume ends.
  EXPECT_FALSE(PlanVolumes(image, 2000, ends, error));
  EXPECT_NE(error.find("file BIG.DAT of block 1 would span volumes 1 to 3"), std::string::npos) << error;
}

TEST(VolumePlanTest, LocatesOffsetsInVolumes) {
  const std::vector<int64_t> ends = {100, 250, 300};
  struct Case { int64_t offset; int volume; int64_t in_volume; };
  // Offset 100 is the first byte of volume 2. Offset 300, the image end, maps to volume 3 offset
  // 50 rather than to a volume 4.
  for (const Case& c : std::vector<Case>{{0, 1, 0}, {99, 1, 99}, {100, 2, 0}, {299, 3, 49}, {300, 3, 50}}) {
    VolumePosition where = LocateOffset(ends, c.offset);
    EXPECT_EQ(where.volume, c.volume) << c.offset;
    EXPECT_EQ(where.offset, c.in_volume) << c.offset;
  }
}

}  // namespace
}  // namespace korvant
