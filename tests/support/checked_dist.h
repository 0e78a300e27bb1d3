#pragma once
// The three-volume package beside the real installer with a message catalogue, its checksum
// file and, with a key, its signature, as `korvant-pack build` writes them; for the tests of
// checked installations.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pack/commands/package_signing.h"
#include "pack/signing/minisign_signer.h"
#include "pack/writer/volume_plan.h"
#include "pack/written_package.h"
#include "support/installer_dist.h"
#include "support/run_command.h"
#include "support/three_volume_package.h"

namespace korvant::testing {

constexpr std::time_t kSigned = 1797206400;  // 2026-12-14

// The supplier's message catalogue rewords the message for a damaged file.
constexpr const char* kCatalogue = "123 |Vadny soubor $\r\n";

// Blocks A, B and C of the three-volume package, each from its own volume into C:\T\<name>.
constexpr const char* kAllBlocks = "[A]\r\n#D C:\\T\\A\r\n*.*\r\n[B]\r\n#D C:\\T\\B\r\n*.*\r\n[C]\r\n#D C:\\T\\C\r\n*.*\r\n";

inline const std::vector<std::string> kByScenario = {"/SCE:ALL.SCE"};

// The three-volume package beside the installer with a message catalogue, its checksum file
// and, with a key, the signature, as `korvant-pack build` writes them.
struct CheckedDist {
  InstallerDist dist;
  WrittenPackage package;

  explicit CheckedDist(const std::optional<SigningKey>& key = std::nullopt) {
    std::filesystem::path catalogue = dist.temp.Write("src/KORVANT.MSG", kCatalogue);
    std::filesystem::path extra = dist.temp.Write("src/EXTRA.TXT", "copied as it is");
    PackageModel model = testing::ThreeVolumePackage("C:\\T\\", "SETUP1.PAK");
    model.extra_files = {catalogue, extra};
    model.blocks[1].additional_files = {"EXTRA.TXT"};  // copied before block B's files
    package = testing::WriteTestPackage(model, dist.dist());
    std::vector<std::filesystem::path> written = package.volumes;
    for (const char* name : {"SETUP1.CTX", "KORVANT.MSG", "EXTRA.TXT"}) written.push_back(File(name));
    std::string error;
    EXPECT_TRUE(WriteIntegrityFiles("SETUP1.PAK", dist.dist(), key, kSigned, written, error)) << error;
    dist.Write("ALL.SCE", kAllBlocks);
  }

  std::filesystem::path File(const std::string& name) const { return dist.dist() / name; }

  void ChangeByte(const std::string& name, std::size_t offset) const {
    std::string bytes = ReadHostFile(File(name));
    ASSERT_LT(offset, bytes.size()) << name;
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x01);
    WriteHostFile(File(name), bytes);
  }

  // Where the compressed item of the file of block `block` (0 for A) lies in its volume.
  std::size_t ItemOffset(int block) const {
    const PackageImage::SkippedRange& item = package.image.skipped_ranges.at(static_cast<std::size_t>(block));
    VolumePosition position = LocateOffset(package.ends, item.begin);
    EXPECT_EQ(position.volume, block + 1);
    return static_cast<std::size_t>(position.offset);
  }

  // Runs the installer on the headless screen with `script`, in an environment with `env`
  // ("NAME=VALUE") when given.
  CommandResult Install(const std::string& script, const std::vector<std::string>& args = kByScenario,
                        const std::string& env = "") const {
    Command command = dist.ScriptedCommand(script, args);
    if (!env.empty()) command.environment.push_back(env);
    command.timeout_seconds = 60;
    return RunCommand(command);
  }

  // Every file below drive C:, relative to it.
  std::set<std::string> Written() const {
    std::set<std::string> files;
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dist.drive_c())) {
      if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), dist.drive_c()).generic_string());
    }
    return files;
  }
};

}  // namespace korvant::testing
