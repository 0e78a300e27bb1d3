// The demo product installed through the real program, in plain and in scenario mode, and
// checked file by file against what its manifest packs: contents (patches applied), time
// stamps and attributes.

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "pack/manifest/host_file.h"
#include "pack/manifest/manifest.h"
#include "dos/dos_services.h"
#include "dos/host_files.h"
#include "support/host_quirks.h"
#include "support/installer_dist.h"
#include "support/run_command.h"
#include "support/small_packages.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::InstallerDist;
using testing::RunCommand;

const BlockModel& DemoBlock(const PackageModel& model, const std::string& name) {
  for (const BlockModel& block : model.blocks) {
    if (block.name == name) return block;
  }
  ADD_FAILURE() << "the demo has no block " << name;
  return model.blocks.front();
}

// What a block installs: relative DOS path -> the packed file, its patch applied.
std::map<std::string, PackedFile> BlockFiles(const BlockModel& block) {
  std::map<std::string, PackedFile> files;
  std::vector<std::string> subdirs;
  for (const StreamCommand& command : block.stream) {
    if (const auto* enter = std::get_if<EnterSubdir>(&command)) subdirs.push_back(enter->name);
    if (std::holds_alternative<LeaveSubdir>(command) && !subdirs.empty()) subdirs.pop_back();
    if (const auto* file = std::get_if<PackedFile>(&command)) {
      PackedFile installed = *file;
      if (!file->source.empty()) {
        std::string error;
        installed.data = ReadRegularFile(file->source, INT32_MAX, error).value_or(error);
      }
      if (file->patch) installed.data.replace(file->patch->offset, file->patch->bytes.size(), file->patch->bytes);
      std::string path;
      for (const std::string& subdir : subdirs) path += subdir + "\\";
      files[path + file->name] = installed;
    }
  }
  return files;
}

class DemoInstallTest : public ::testing::Test {
 protected:
  DemoInstallTest() : model(testing::DemoPackage()) {
    model.write_catalogue = false;  // block by block: no overview
    dist.Pack(model);
    DriveMap drives;
    drives.Map('C', dist.drive_c());
    dos.emplace(std::move(drives));
  }

  // Every file the block packs is below `dir` (a DOS directory on drive C:) with its
  // contents, time stamp and attributes; only `selected` ones when given.
  void ExpectInstalled(const std::string& block_name, const std::string& dir,
                       const std::vector<std::string>& selected = {}) {
    for (const auto& [relative, file] : BlockFiles(DemoBlock(model, block_name))) {
      if (!selected.empty() && std::find(selected.begin(), selected.end(), relative) == selected.end()) {
        EXPECT_FALSE(dos->GetAttributes(dir + "\\" + relative).has_value()) << relative << " not selected";
        continue;
      }
      std::string path = dir + "\\" + relative;
      DosFile installed = dos->Open(path, OpenMode::kReadOnly);
      ASSERT_TRUE(installed.is_open()) << path;
      std::string contents(static_cast<std::size_t>(installed.Size()), '\0');
      installed.Read(contents.data(), static_cast<int32_t>(contents.size()));
      EXPECT_EQ(contents, file.data) << path;
      EXPECT_EQ(installed.GetDateTime(), file.date_time) << path;
      std::optional<uint8_t> attributes = dos->GetAttributes(path);
      ASSERT_TRUE(attributes.has_value()) << path;
      // Hidden, system and archive live in an extended attribute, where the file system has them.
      uint8_t kept = XattrsKept() ? 0xFF : kAttrReadOnly;
      EXPECT_EQ(testing::ComparableAttributes(*attributes & kept), testing::ComparableAttributes(file.attributes & kept))
          << path;
    }
  }
  bool XattrsKept() {
    dist.temp.Write("probe", "");
    DriveMap drives;
    drives.Map('P', dist.temp.path());
    DosServices probe(std::move(drives));
    return probe.SetAttributes("P:\\PROBE", kAttrArchive) && probe.GetAttributes("P:\\PROBE") == kAttrArchive;
  }
  PackageModel model;
  InstallerDist dist;
  std::optional<DosServices> dos;
};

TEST_F(DemoInstallTest, PlainModeBlockByBlock) {
  fs::path final_dir_file = dist.temp.path() / "final.dir";
  auto run = RunCommand(dist.ScriptedCommand(R"(
    expect F3 Instalace
    key F3
    expect-at 13 5 Adresář:
    expect C:\KORVDEMO
    key Enter
    expect Základní program je nainstalován
    key Enter
    expect-at 13 5 Adresář:
    expect C:\KORVDEMO\DOC
    key Enter
    expect-at 13 5 Adresář:
    expect C:\KORVDEMO\PRIKLADY
    key Enter
    expect Děkujeme, že jste nainstalovali Korvant Demo
    key Enter
  )", {"--final-dir-file=" + Utf8Of(final_dir_file)}));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  ExpectInstalled("ZAKLAD", "C:\\KORVDEMO");
  ExpectInstalled("DOKUM", "C:\\KORVDEMO\\DOC");
  ExpectInstalled("PRIKLADY", "C:\\KORVDEMO\\PRIKLADY");
  ExpectInstalled("NASTAV", "C:\\KORVDEMO");
  EXPECT_TRUE(fs::is_regular_file(dist.drive_c() / "KORVDEMO/CTIMNE.TXT"));  // an additional file
  EXPECT_FALSE(fs::exists(dist.drive_c() / "KORVDEMO/PREVOD"));             // its condition fails
  // The final directory is the base program's.
  EXPECT_EQ(testing::FromHostText(dist.temp.Read("final.dir")), Utf8Of(dist.drive_c() / "KORVDEMO") + "\n");
}

TEST_F(DemoInstallTest, ScenarioModeWithFileLists) {
  dist.Write("DEMO.SCE",
             "[ZAKLAD]\r\n#D C:\\SCE\r\n*.EXE, DATA\\*.*\r\n"
             "[priklady]\r\n#D c:\\sce\\ukazky\r\nPRIKLAD2.DAT\r\n"
             "[DOKUM]\r\n// named without files: skipped\r\n");
  auto run = RunCommand(dist.ScriptedCommand(R"(
    expect Instalace podle scenáře
    expect DEMO.SCE
    key Enter
    expect Děkujeme, že jste nainstalovali Korvant Demo
    key Enter
  )", {"/SCE:DEMO.SCE"}));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  ExpectInstalled("ZAKLAD", "C:\\SCE", {"PROGRAM.EXE", "DATA\\CISLA.DAT", "DATA\\SLOVNIK.DAT"});
  ExpectInstalled("PRIKLADY", "C:\\SCE\\UKAZKY", {"PRIKLAD2.DAT"});
  EXPECT_FALSE(fs::exists(dist.drive_c() / "SCE/DOC"));
  EXPECT_FALSE(fs::exists(dist.drive_c() / "KORVDEMO"));
  EXPECT_FALSE(fs::exists(dist.drive_c() / "SCE/KORVDEMO.INI"));  // its block is not named
}

}  // namespace
}  // namespace korvant
