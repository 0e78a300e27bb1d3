// The real korvant program on a headless screen driven by screen scripts: what it shows
// from the moment it opens a package until the user quits.

#include <gtest/gtest.h>

#include "support/installer_dist.h"
#include "support/run_command.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::InstallerDist;
using testing::RunCommand;

// value() is taken unchecked, so only text that has a CP852 form may be passed.
std::string Cp852(std::string_view utf8) { return Utf8ToCp852(utf8).value(); }

// A package with a picture (blue, "Obrázek balíku" on its third row), a help text and one
// block.
PackageModel ShowcasePackage() {
  PackageModel model;
  // The picture is pairs of a character byte and an attribute byte: a space with 0x17, repeated
  // until kBackgroundPictureSize bytes.
  for (std::size_t i = 0; i < kBackgroundPictureSize / 2; ++i) model.background += " \x17";
  std::string title = Cp852("Obrázek balíku");
  // Cell (row 2, column 30 + i) of an 80-column picture, times 2 for its character byte; for i = 0
  // that is 2 × 190 = 380. The script then finds the title at column 30, row 3.
  for (std::size_t i = 0; i < title.size(); ++i) model.background[2 * (2 * 80 + 30 + i)] = title[i];
  model.help.text = Cp852("\x11Nápověda\x11\rInstaluje zkušební program.");
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  block.stream.push_back(PackedFile{"README.TXT", 0x20, 0, "Hello", std::nullopt});
  return model;
}

TEST(ShellProgramTest, OpensThePackageAndShowsDesktopMenuStatusHelpAndAbout) {
  InstallerDist dist;
  dist.Pack(ShowcasePackage());
  // The message file written beside the package replaces the menu and status texts, so the script
  // expects "Start" where the package's own item would be.
  dist.Write("KORVANT.MSG", "  2 ~S~tart\r\n  8 ~F3~ Start\r\n");
  auto run = RunCommand(dist.ScriptedCommand(R"(
    expect-at 0 0 "  ≡  Start  Pomoc  Konec "
    expect-at 0 24 " Alt-X Konec  F1 Pomoc  F3 Start  F10 Menu "
    expect-at 30 3 "Obrázek balíku"
    key F1
    expect <ESC> ukončení nápovědy
    expect Instaluje zkušební program.
    key Esc
    key F10 Enter
    expect O programu
    snapshot about
    key Enter
    expect-at 30 3 "Obrázek balíku"
    key Alt-X
  )"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The "about" snapshot must name the version the program was built with. The last screen shows
  // the picture again after the box closed.
  EXPECT_NE(dist.temp.Read("about").find("korvant " KORVANT_VERSION), std::string::npos);
  EXPECT_NE(dist.temp.Read("last.screen").find("Obrázek balíku"), std::string::npos);
}

TEST(ShellProgramTest, WithoutAPackageTheInstallCommandReportsItAndEnds) {
  InstallerDist dist;
  // With no package written, F3 reports an error naming the drive A: package. Enter then ends the
  // run with status 0.
  auto run = RunCommand(dist.ScriptedCommand(R"(
    expect ░░░░░░░░
    key F3
    expect CHYBA
    expect A:\SETUP1.PAK
    key Enter
  )"));
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

TEST(ShellProgramTest, AScenarioStartsTheInstallationAtOnce) {
  InstallerDist dist;
  dist.Pack(ShowcasePackage());
  dist.Write("TYP.SCE", "[PROG]\r\n#D C:\\PROG\r\nREADME.TXT\r\n");
  // The lower-case /sce:typ.sce still finds TYP.SCE. The scenario dialog comes up without F3, and
  // Esc leaves it with status 0.
  auto run = RunCommand(dist.ScriptedCommand(R"(
    expect Instalace podle scenáře
    expect A:\TYP.SCE
    key Esc
  )", {"/sce:typ.sce"}));
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

}  // namespace
}  // namespace korvant
