/*
 * Builds package models for the multi-decoder tests. VariedText and NoisyBytes supply file
 * contents, SmallFiles and CorpusLikePackage arrange them into a block's stream, and
 * ManyFilesBlock wraps a stream into a one-block model. PackFiles writes a model through
 * WritePackage into a temporary directory and keeps each written file's bytes by name, so PutFiles
 * can lay the same volumes down in any test's directory without packing again.
 */
#include "support/many_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "pack/writer/package_image.h"
#include "pack/writer/package_writer.h"
#include "pack/written_package.h"
#include "engine/stream_read_ahead.h"
#include "support/temp_dir.h"

namespace korvant::testing {

std::string VariedText(std::size_t size, int seed) {
  std::string text;
  while (text.size() < size) {
    // The line number grows by seven for every 41 bytes already written and is offset by the seed,
    // so texts of different seeds already differ in their first line.
    text += "Line " + std::to_string(text.size() / 41 * 7 + static_cast<std::size_t>(seed)) + " of file " +
            std::to_string(seed) + ", packed and unpacked\r\n";
  }
  text.resize(size);
  return text;
}

std::vector<StreamCommand> SmallFiles(int count, int first_seed) {
  std::vector<StreamCommand> files;
  for (int i = first_seed; i < first_seed + count; ++i) {
    // Sizes spread over 0..5000: seed 10 gives 9970 % 5001 = 4969 bytes, and any multiple of 5001
    // gives an empty file.
    auto size = static_cast<std::size_t>(i * 997 % 5001);
    std::string data = i % 2 ? NoisyBytes(size, static_cast<uint32_t>(i)) : VariedText(size, i);
    std::optional<FilePatch> patch;
    if (i % 11 == 0) patch = FilePatch{static_cast<int32_t>(size / 2), "patched"};
    // This is checked after the rule for 11, so a seed divisible by both, such as 143, keeps the
    // patch at the file's end, which grows the file.
    if (i % 13 == 0) patch = FilePatch{static_cast<int32_t>(size), "grown"};
    files.push_back(PackedFile{"F" + std::to_string(i) + ".DAT", static_cast<uint8_t>(i % 7 == 0 ? 0x21 : 0x20),
                               kApril1996Noon + static_cast<uint32_t>(i), data, patch});
  }
  return files;
}

PackageModel ManyFilesBlock(std::vector<StreamCommand> stream) {
  PackageModel model;
  model.write_catalogue = false;
  model.overall_total = 4 << 20;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  block.block_total = 3 << 20;
  block.stream = std::move(stream);
  return model;
}

PackageModel CorpusLikePackage() {
  std::vector<StreamCommand> stream = {
      PackedFile{"LARGE.TXT", 0x20, kApril1996Noon, VariedText(kLargestItemAhead + 5000, 1), std::nullopt}};
  stream.push_back(EnterSubdir{"SMALL"});
  for (const StreamCommand& file : SmallFiles(120, 10)) stream.push_back(file);
  stream.push_back(EnterSubdir{"DEEP"});
  for (const StreamCommand& file : SmallFiles(120, 200)) stream.push_back(file);
  stream.push_back(LeaveSubdir{});
  stream.push_back(LeaveSubdir{});
  for (int i = 0; i < 6; ++i) {
    stream.push_back(
        PackedFile{"MID" + std::to_string(i) + ".DAT", 0x20, kApril1996Noon, VariedText(64 << 10, 500 + i), std::nullopt});
  }
  stream.push_back(PackedFile{"EMPTY.TXT", 0x20, kApril1996Noon, "", std::nullopt});
  return ManyFilesBlock(stream);
}

PackageModel ThreeVolumeFiles() {
  PackageModel model = ManyFilesBlock(SmallFiles(60, 1000));
  PackageImage image;
  std::string error;
  EXPECT_TRUE(BuildPackageImage(model, image, error)) << error;
  // The volume size comes from the image built in memory: a third of its bytes plus 100.
  model.volume_size = static_cast<int64_t>(image.bytes.size()) / 3 + 100;
  return model;
}

PackageFiles PackFiles(const PackageModel& model) {
  TempDir temp;
  std::string error;
  EXPECT_TRUE(WritePackage(model, temp.path(), error)) << error;
  PackageFiles files;
  // Only bare file names are kept as keys, so PutFiles can write the same files under any
  // directory.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(temp.path())) {
    files[entry.path().filename().string()] = ReadHostFile(entry.path());
  }
  return files;
}

void PutFiles(const PackageFiles& files, const std::filesystem::path& directory) {
  for (const auto& [name, bytes] : files) WriteHostFile(directory / name, bytes);
}

}  // namespace korvant::testing
