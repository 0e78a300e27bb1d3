// Damage that once passed for a finished installation: a middle volume emptied or cut short,
// a patch record far past its file's end. The real program ends with run-time error 100
// naming the volume and writes nothing past the damage; verify and extract report it.

#include <filesystem>

#include <gtest/gtest.h>

#include "pack/written_package.h"
#include "support/installer_dist.h"
#include "support/run_command.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using testing::CommandResult;
using testing::InstallerDist;
using testing::NoisyBytes;
using testing::ProgramPackage;
using testing::ReadHostFile;
using testing::RunCommand;
using testing::RunExtract;
using testing::RunVerify;
using testing::WriteHostFile;
using testing::WrittenPackage;

constexpr int kFiles = 4;

std::string FileName(int i) { return "F" + std::to_string(i + 1) + ".DAT"; }
std::string FileData(int i) { return NoisyBytes(2500, static_cast<uint32_t>(i + 1)); }

// Four files that hardly compress over four volumes: each volume ends inside a file's item.
PackageModel FourVolumePackage() {
  PackageModel model = ProgramPackage();
  model.volume_size = 3000;
  BlockModel& block = model.blocks.front();
  for (int i = 0; i < kFiles; ++i) block.stream.push_back(PackedFile{FileName(i), 0x20, 0, FileData(i), std::nullopt});
  return model;
}

// The file whose item runs from volume `from` into the next one.
int FileAcross(const WrittenPackage& package, int from) {
  for (int i = 0; i < kFiles; ++i) {
    for (const PackageImage::SkippedRange& range : package.image.skipped_ranges) {
      if (range.what.rfind("file " + FileName(i) + " ", 0) != 0) continue;
      if (LocateOffset(package.ends, range.begin).volume == from &&
          LocateOffset(package.ends, range.end - 1).volume == from + 1) {
        return i;
      }
    }
  }
  ADD_FAILURE() << "no file runs from volume " << from << " into the next";
  return 0;
}

std::string Scenario(const std::string& files) { return "[PROG]\r\n#D C:\\PROG\r\n" + files + "\r\n"; }

// A volume emptied, or cut short of the item that runs into it: with the file that runs
// into it written or stepped over, the installation ends with run-time error 100 naming
// that volume. The files before the damage are whole, the file it cuts holds no byte that
// was not in the package, the files after it are not there.
TEST(PackageDamageTest, EmptyOrShortMiddleVolumeIsARunTimeErrorNamingIt) {
  struct Case {
    const char* name;
    int64_t third_volume_size;
    bool write_cut_file;
  };
  const Case cases[] = {
      {"third volume empty", 0, true},
      {"third volume empty, its file stepped over", 0, false},
      {"third volume cut inside the file that runs into it", 200, true},
      {"third volume cut inside the file that runs into it, stepped over", 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallerDist dist;
    WrittenPackage package = testing::WriteTestPackage(FourVolumePackage(), dist.dist());
    ASSERT_EQ(package.volumes.size(), 4u);
    int cut_file = FileAcross(package, 2);
    const fs::path& third = package.volumes[2];
    WriteHostFile(third, ReadHostFile(third).substr(0, static_cast<std::size_t>(c.third_volume_size)));
    std::string selection;
    for (int i = 0; i < kFiles; ++i) {
      if (i != cut_file || c.write_cut_file) selection += (selection.empty() ? "" : ",") + FileName(i);
    }
    dist.Write("TYP.SCE", Scenario(selection));

    CommandResult run = dist.InstallByScenario();
    EXPECT_EQ(run.exit_code, 100) << run.output;
    EXPECT_NE(run.output.find("Runtime error 100: volume cut short A:\\SETUP3.PAK"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Instalace byla dokončena"), std::string::npos) << run.output;
    fs::path prog = dist.drive_c() / "PROG";
    for (int i = 0; i < kFiles; ++i) {
      SCOPED_TRACE(FileName(i));
      fs::path file = prog / FileName(i);
      if (i < cut_file) {
        EXPECT_EQ(ReadHostFile(file), FileData(i));
      } else if (i == cut_file && c.write_cut_file) {
        std::string written = ReadHostFile(file);
        EXPECT_LT(written.size(), FileData(i).size());
        EXPECT_EQ(written, FileData(i).substr(0, written.size()));
      } else {
        EXPECT_FALSE(fs::exists(file));
      }
    }

    testing::CommandRun verify = RunVerify(package.volumes[0]);
    EXPECT_EQ(verify.exit_code, 1);
    EXPECT_TRUE(testing::Contains(verify.err, "file " + FileName(cut_file) +
                                                  ": run-time error 100 (volume cut short) at volume 3 (SETUP3.PAK)"));
    testing::CommandRun extract = RunExtract(package.volumes[0], dist.temp.path() / "out");
    EXPECT_EQ(extract.exit_code, 1);
    EXPECT_TRUE(testing::Contains(extract.err, "volume cut short"));
  }
}

// Where the offset of a file's patch record lies in the image.
int64_t PatchOffsetAt(const WrittenPackage& package, const std::string& file) {
  for (const PackageImage::SkippedRange& range : package.image.skipped_ranges) {
    if (range.what.rfind("the patch of file " + file + " ", 0) == 0) return range.begin - 6;
  }
  for (const PackageImage::SkippedRange& range : package.image.skipped_ranges) ADD_FAILURE() << range.what;
  return 0;
}

void SetLong(std::string& bytes, int64_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(offset + i)] = static_cast<char>(value >> (8 * i));
}

// A patch record at an offset past its file's end, whether the file is written or left
// out: run-time error 100 naming the volume, no file grown to the offset, no later file.
// A patch at the very end still grows its file.
TEST(PackageDamageTest, PatchPastItsFilesEndIsARunTimeError) {
  PackageModel model = ProgramPackage();
  BlockModel& block = model.blocks.front();
  block.stream = {PackedFile{"A.DAT", 0x20, 0, "alpha", FilePatch{5, "+"}},
                  PackedFile{"B.DAT", 0x20, 0, "bravo", FilePatch{1, "R"}},
                  PackedFile{"C.DAT", 0x20, 0, "charlie", std::nullopt}};
  struct Case {
    const char* name;
    uint32_t offset;
    const char* selection;
  };
  const Case cases[] = {
      {"far past the end", 0x7FFFFFF0u, "A.DAT,B.DAT,C.DAT"},
      {"one byte past the end", 6, "A.DAT,B.DAT,C.DAT"},
      {"negative", 0xFFFFFFFFu, "A.DAT,B.DAT,C.DAT"},
      {"far past the end of a file left out", 0x7FFFFFF0u, "B.DAT,C.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallerDist dist;
    WrittenPackage package = testing::WriteTestPackage(model, dist.dist());
    std::string bytes = ReadHostFile(package.volumes[0]);
    int64_t offset_at = PatchOffsetAt(package, "A.DAT");
    SetLong(bytes, offset_at, c.offset);
    WriteHostFile(package.volumes[0], bytes);
    dist.Write("TYP.SCE", Scenario(c.selection));

    CommandResult run = dist.InstallByScenario();
    EXPECT_EQ(run.exit_code, 100) << run.output;
    EXPECT_NE(run.output.find("Runtime error 100: disk read error A:\\SETUP1.PAK"), std::string::npos) << run.output;
    fs::path prog = dist.drive_c() / "PROG";
    if (fs::exists(prog / "A.DAT")) {
      EXPECT_EQ(ReadHostFile(prog / "A.DAT"), "alpha");
    }
    EXPECT_FALSE(fs::exists(prog / "B.DAT"));
    EXPECT_FALSE(fs::exists(prog / "C.DAT"));

    testing::CommandRun verify = RunVerify(package.volumes[0]);
    EXPECT_EQ(verify.exit_code, 1);
    EXPECT_EQ(verify.err, package.PlaceOf(offset_at - 2) + ": block 1 (PROG), file A.DAT: patch record at offset " +
                              std::to_string(static_cast<int32_t>(c.offset)) + " outside the file of 5 bytes\n");
    fs::path out = dist.temp.path() / "out";
    testing::CommandRun extract = RunExtract(package.volumes[0], out);
    EXPECT_EQ(extract.exit_code, 1);
    EXPECT_TRUE(testing::Contains(extract.err, "run-time error 100"));
    EXPECT_FALSE(fs::exists(out / "PROG" / "B.DAT"));
  }

  // Undamaged, the patch at the end grows A.DAT and the one inside B.DAT replaces a byte.
  InstallerDist dist;
  testing::WriteTestPackage(model, dist.dist());
  dist.Write("TYP.SCE", Scenario("*.*"));
  CommandResult run = dist.InstallByScenario("expect Instalace byla dokončena\nkey Enter\n");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(ReadHostFile(dist.drive_c() / "PROG" / "A.DAT"), "alpha+");
  EXPECT_EQ(ReadHostFile(dist.drive_c() / "PROG" / "B.DAT"), "bRavo");
}

}  // namespace
}  // namespace korvant
