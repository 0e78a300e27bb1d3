// The real program with no terminal anywhere (standard input and output on /dev/null, and
// under setsid with no controlling terminal): the demo installs in scenario and catalogue
// mode into the same tree as on the screen, and every question without a safe answer ends
// the run with its named error and exit status.

#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "support/installer_dist.h"
#include "support/run_command.h"
#include "support/small_packages.h"
#include "support/three_volume_package.h"
#include "support/tree_snapshot.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::InstallerDist;
using testing::RunCommand;

enum class Session { kSame, kNew };

// Runs the installer from drive C: with `args`; nothing on standard input, standard output
// dropped, standard error is what the result holds. With Session::kNew it has no terminal (or
// console) of the tests'.
testing::CommandResult RunWithoutTerminal(const InstallerDist& dist, const std::vector<std::string>& args,
                                          Session session = Session::kSame) {
  testing::Command command = dist.Command(args);
  command.collect_standard_output = false;
  command.detached = session == Session::kNew;
  return RunCommand(command);
}

constexpr const char* kDemoScenario =
    "[ZAKLAD]\r\n#D C:\\SCE\r\n*.EXE, DATA\\*.*\r\n"
    "[priklady]\r\n#D c:\\sce\\ukazky\r\nPRIKLAD2.DAT\r\n"
    "[DOKUM]\r\n// named without files: skipped\r\n";

class UnattendedDemoTest : public ::testing::Test {
 protected:
  UnattendedDemoTest() : started(fs::file_time_type::clock::now() - std::chrono::seconds(2)) {
    PackageModel model = testing::DemoPackage();
    on_screen.Pack(model);
    unattended.Pack(model);
  }
  // The trees the two runs left on their drives C:, the same when empty.
  std::string Differences() const {
    return testing::TreeDifferences(testing::SnapshotTree(on_screen.drive_c(), started),
                                    testing::SnapshotTree(unattended.drive_c(), started));
  }

  fs::file_time_type started;
  InstallerDist on_screen;
  InstallerDist unattended;
};

TEST_F(UnattendedDemoTest, AScenarioWithoutATerminalRunsUnattendedIntoTheSameTree) {
  on_screen.Write("DEMO.SCE", kDemoScenario);
  unattended.Write("DEMO.SCE", kDemoScenario);
  auto screen_run = RunCommand(on_screen.ScriptedCommand(R"(
    expect Instalace podle scenáře
    key Enter
    expect Děkujeme, že jste nainstalovali Korvant Demo
    key Enter
  )", {"/SCE:DEMO.SCE"}));
  ASSERT_EQ(screen_run.exit_code, 0) << screen_run.output;

  // No --unattended: a scenario where there is no terminal is reason enough.
  for (Session session : {Session::kSame, Session::kNew}) {
    testing::RemoveTree(unattended.drive_c());
    fs::create_directories(unattended.drive_c());
    auto run = RunWithoutTerminal(unattended, {"/SCE:DEMO.SCE"}, session);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(Differences(), "");
    EXPECT_NE(run.output.find("korvant: [111] Instalace podle scenáře A:\\DEMO.SCE\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Základní program: 100 % (3 files, "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("korvant: [101] Konec instalace: Děkujeme, že jste nainstalovali Korvant Demo"),
              std::string::npos)
        << run.output;
  }
}

TEST_F(UnattendedDemoTest, TheCatalogueModeTakesTheBlocksTheCatalogueChecks) {
  auto screen_run = RunCommand(on_screen.ScriptedCommand(R"(
    expect F3 Instalace
    key F3
    expect nápověda k instalaci
    key F3
    expect Přehled instalace
    key Enter
    expect Opravdu instalovat ?
    key Enter
    expect Děkujeme, že jste nainstalovali Korvant Demo
    key Enter
  )"));
  ASSERT_EQ(screen_run.exit_code, 0) << screen_run.output;
  auto run = RunWithoutTerminal(unattended, {"--unattended"}, Session::kNew);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(Differences(), "");
  // No screen: no escape sequence and no carriage return of a live percentage either.
  EXPECT_EQ(run.output.find('\033'), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\r'), std::string::npos) << run.output;
}

// A package of one block that installs A.TXT into `target_dir`.
PackageModel OneBlockPackage(const std::string& target_dir) {
  return testing::OneBlockPackage(target_dir, {PackedFile{"A.TXT", 0x20, 0, std::string(5000, 'a'), std::nullopt}});
}

TEST(UnattendedErrorsTest, AQuestionWithoutASafeAnswerEndsTheRunWithItsNamedError) {
  struct Case {
    const char* what;
    std::function<void(InstallerDist&)> prepare;
    int exit_status;
    const char* line;
  };
  const Case cases[] = {
      {"the second volume is missing",
       [](InstallerDist& dist) {
         PackageModel model = testing::ThreeVolumePackage("C:\\", "SETUP1.PAK");
         model.write_catalogue = false;
         dist.Pack(model);
         fs::remove(dist.dist() / "SETUP2.PAK");
       },
       120, "korvant: error volume-missing (exit status 120)"},
      {"a file stands where the target directory goes",
       [](InstallerDist& dist) {
         dist.Pack(OneBlockPackage("C:\\FILE\\SUB"));
         dist.temp.Write("c/FILE", "in the way");
       },
       121, "korvant: error directory-not-made (exit status 121)"},
      {"the target drive does not exist",
       [](InstallerDist& dist) {
         PackageModel model = OneBlockPackage("Q:\\PROG");
         model.blocks[0].required_space = 5;  // KiB; a block that needs none is not checked
         dist.Pack(model);
       },
       122,
       "korvant: error no-space (exit status 122)"},
      {"there is no package", [](InstallerDist&) {}, 1, "korvant: [12] CHYBA: Nenalezen soubor XXX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallerDist dist;
    c.prepare(dist);
    auto run = RunWithoutTerminal(dist, {"--unattended"}, Session::kNew);
    EXPECT_EQ(run.exit_code, c.exit_status) << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
    // One question, one answer: "try again" is never chosen.
    EXPECT_LT(std::count(run.output.begin(), run.output.end(), '\n'), 8) << run.output;
  }
}

TEST(UnattendedErrorsTest, WithoutAScenarioOrTheOptionATerminalIsStillRequired) {
  InstallerDist dist;
  dist.Pack(OneBlockPackage("C:\\PROG"));
  auto run = RunWithoutTerminal(dist, {});
  EXPECT_EQ(run.exit_code, 2) << run.output;
  EXPECT_FALSE(fs::exists(dist.drive_c() / "PROG"));
}

}  // namespace
}  // namespace korvant
