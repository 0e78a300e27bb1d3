#pragma once
// A package written by the packer into a temporary directory, with what the tests need to
// say where its parts lie, and the packer's list, verify and extract commands run on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pack/commands/pack_extract.h"
#include "pack/commands/pack_list.h"
#include "pack/commands/pack_verify.h"
#include "pack/writer/package_image.h"
#include "pack/writer/package_writer.h"
#include "pack/writer/volume_plan.h"

namespace korvant::testing {

struct WrittenPackage {
  PackageImage image;
  std::vector<int64_t> ends;  // where each volume ends in the image
  std::vector<std::filesystem::path> volumes;

  // An image offset as the commands show a place: "volume 2 (SETUP2.PAK) offset 17".
  std::string PlaceOf(int64_t image_offset) const {
    VolumePosition position = LocateOffset(ends, image_offset);
    return "volume " + std::to_string(position.volume) + " (" +
           volumes[static_cast<std::size_t>(position.volume - 1)].filename().string() + ") offset " +
           std::to_string(position.offset);
  }
};

inline WrittenPackage WriteTestPackage(const PackageModel& model, const std::filesystem::path& directory) {
  WrittenPackage package;
  std::string error;
  EXPECT_TRUE(BuildPackageImage(model, package.image, error)) << error;
  EXPECT_TRUE(PlanVolumes(package.image, model.volume_size, package.ends, error)) << error;
  for (const std::string& name : VolumeFileNames(model.file_name, static_cast<int>(package.ends.size()))) {
    package.volumes.push_back(directory / name);
  }
  EXPECT_TRUE(WritePackage(model, directory, error)) << error;
  return package;
}

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes that hardly compress, so that an item can be made to span a volume end.
inline std::string NoisyBytes(std::size_t count, uint32_t seed) {
  std::string bytes(count, '\0');
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 23);
  }
  return bytes;
}

inline constexpr uint32_t kApril1996Noon = 0x20816000;  // 1996-04-01 12:00:00

// Two blocks over three volumes: subdirectories, an item that spans a volume end, patch
// records (one of them growing its file), a title in Czech.
inline PackageModel MixedPackage() {
  PackageModel model;
  model.volume_size = 4000;
  model.help.name = "^";
  BlockModel& base = model.blocks.emplace_back();
  base.title = "Z\xA0kladn\xA1 program";  // "Základní program" in code page 852
  base.name = "ZAKLAD";
  base.target_dir = "C:\\PROG";
  base.flags = 0x80;
  base.stream = {
      PackedFile{"README.TXT", 0x20, kApril1996Noon, "Read me first.\r\n", std::nullopt},
      EnterSubdir{"DATA"},
      PackedFile{"BIG.DAT", 0x21, kApril1996Noon + 1, NoisyBytes(5000, 7), std::nullopt},
      EnterSubdir{"DEEP"},
      PackedFile{"C.DAT", 0x20, kApril1996Noon, "abc", FilePatch{2, "XYZ"}},
      LeaveSubdir{},
      LeaveSubdir{},
      PackedFile{"LAST.TXT", 0x20, kApril1996Noon, "last", FilePatch{0, "L"}},
  };
  BlockModel& docs = model.blocks.emplace_back();
  docs.title = "Dokumentace";
  docs.name = "DOKUM";
  docs.target_dir = "{ZAKLAD}\\DOC";
  docs.stream = {PackedFile{"MANUAL.TXT", 0x20, kApril1996Noon, NoisyBytes(3000, 9), std::nullopt}};
  return model;
}

inline ::testing::AssertionResult Contains(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << part << "\" is not in:\n" << text;
}

struct CommandRun {
  int exit_code = -1;
  std::string out, err;
};

inline CommandRun RunList(const std::filesystem::path& package) {
  std::ostringstream out, err;
  int code = ListPackage(package, out, err);
  return {code, out.str(), err.str()};
}

inline CommandRun RunVerify(const std::filesystem::path& package,
                            const std::optional<std::filesystem::path>& trusted_key = std::nullopt) {
  std::ostringstream out, err;
  int code = VerifyPackage(package, out, err, trusted_key);
  return {code, out.str(), err.str()};
}

inline CommandRun RunExtract(const std::filesystem::path& package, const std::filesystem::path& directory) {
  std::ostringstream out, err;
  int code = ExtractPackage(package, directory, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace korvant::testing
