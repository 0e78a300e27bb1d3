// A supplier's folder with names DOS cannot carry, taken from `korvant-pack init` through
// `build` to an installation: every file arrives under the DOS name init gave it, with its
// contents.

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "dos/host_files.h"
#include "support/installer_dist.h"
#include "support/run_command.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::InstallerDist;
using testing::RunCommand;

// This only builds the korvant-pack command with the given arguments, and RunCommand runs it.
testing::Command Pack(const std::vector<std::string>& arguments) {
  testing::Command command{{KORVANT_PACK_BINARY}};
  command.args.insert(command.args.end(), arguments.begin(), arguments.end());
  return command;
}

// The test runs init and then build, installs through a scripted run, and then requires the drive
// to hold exactly the tree, each file under its DOS name.
TEST(PackInitTest, InitBuildAndInstallReproduceTheTreeUnderDosNames) {
  InstallerDist dist;
  // Product folder -> where its file lands below C:, contents being the host path.
  const std::map<std::string, std::string> tree = {
      {"Read me first.txt", "MŮJPRO~1/README~1.TXT"},
      {"licence.txt", "MŮJPRO~1/licence.txt"},
      {"Documentation/Příručka.txt", "MŮJPRO~1/DOCUME~1/Příručka.txt"},
      {"Documentation/Installation notes 1.txt", "MŮJPRO~1/DOCUME~1/INSTAL~1.TXT"},
      {"Documentation/Installation notes 2.txt", "MŮJPRO~1/DOCUME~1/INSTAL~2.TXT"},
      {"Documentation/images/logo large.png", "MŮJPRO~1/DOCUME~1/images/LOGOLA~1.PNG"},
      {"bin/A.TXT", "MŮJPRO~1/bin/A.TXT"},
      {"bin/a.txt", "MŮJPRO~1/bin/A~1.TXT"},  // one name to DOS with A.TXT
      {"bin/tool.config.json", "MŮJPRO~1/bin/TOOLCO~1.JSO"},
  };
  const fs::path product = dist.temp.path() / "Můj produkt";
  // Each file holds its own relative host path, so an installed file shows which source file it
  // came from.
  for (const auto& [host, installed] : tree) dist.temp.Write("Můj produkt/" + host, host);

  const fs::path manifest = dist.temp.path() / "product.toml";
  auto init = RunCommand(Pack({"init", Utf8Of(product), "--output", Utf8Of(manifest)}));
  ASSERT_EQ(init.exit_code, 0) << init.output;
  auto again = RunCommand(Pack({"init", Utf8Of(product), "--output", Utf8Of(manifest)}));
  // A second init on the same output must fail.
  EXPECT_EQ(again.exit_code, 1) << "an existing manifest is never overwritten";
  auto build = RunCommand(Pack({"build", "--quiet", "--output", Utf8Of(dist.dist()), Utf8Of(manifest)}));
  ASSERT_EQ(build.exit_code, 0) << build.output << "\n" << dist.temp.Read("product.toml");

  auto run = RunCommand(dist.ScriptedCommand(R"(
    expect F3 Instalace
    key F3
    expect Celkový přehled instalace
    key Enter
    expect Opravdu instalovat ?
    key Enter
    expect Instalace byla dokončena
    key Enter
  )"));
  ASSERT_EQ(run.exit_code, 0) << run.output << "\n" << dist.temp.Read("product.toml");
  std::size_t files = 0;
  // Counting regular files catches extras, and it also catches a lost one, as when A.TXT and a.txt
  // would land on the same DOS name.
  for (const auto& entry : fs::recursive_directory_iterator(dist.drive_c())) files += entry.is_regular_file();
  EXPECT_EQ(files, tree.size());
  for (const auto& [host, installed] : tree) {
    fs::path path = dist.drive_c() / installed;
    ASSERT_TRUE(fs::is_regular_file(path)) << installed << "\n" << dist.temp.Read("product.toml");
    // Drive C: is the temp directory's "c", so this reads the same file as `path`.
    EXPECT_EQ(dist.temp.Read("c/" + installed), host);
  }
}

// A missing folder, an empty folder and one holding a name that is not UTF-8 must each end with
// exit code 1 and their own message.
TEST(PackInitTest, RefusesWhatItCannotDescribe) {
  testing::TempDir temp;
  // Writing .keep and then removing it leaves an empty directory behind.
  temp.Write("empty/.keep", "");
  fs::remove(temp.path() / "empty/.keep");
  temp.Write("bad/x", "");
  // The file is written under a plain name and then renamed, so that its name holds the raw bytes.
  fs::rename(temp.path() / "bad/x", temp.path() / "bad" / "\xff\xfe.txt");
  struct Case { std::string dir; std::string message; };
  const std::vector<Case> cases = {
      {"missing", "missing is no directory"},
      {"empty", "empty holds no files"},
      {"bad", "is a name that is not UTF-8"},
  };
  for (const Case& c : cases) {
    // The raw path is passed with .string(), not Utf8Of, so the bytes of the bad name reach the
    // program as they are.
    auto result = RunCommand(Pack({"init", (temp.path() / c.dir).string()}));
    EXPECT_EQ(result.exit_code, 1) << c.dir;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace korvant
